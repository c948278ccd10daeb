// The game's course: pausing, the win, new games, the controls screen and what a drop leads to.
#include "app/game_flow.h"

#include "app/camera.h"
#include "app/keeping.h"
#include "app/keytable.h"
#include "assets/fish_animation.h"
#include "audio/sound.h"
#include "core/frame_clock.h"
#include "core/settings.h"
#include "game/burst.h"
#include "game/carry_bubble.h"
#include "game/game_state.h"
#include "game/particles.h"
#include "game/pyramid.h"
#include "game/session.h"
#include "render/caustics.h"
#include "render/overlay.h"

namespace {
constexpr unsigned char enterKey = 13;
}  // namespace

void pressGameKey(unsigned char key, bool withCtrl, float nowMs)
{
    // Ctrl's forms are other keys.
    if (withCtrl) return;
    const unsigned char letter = lowerCaseLetter(key);
    const bool startKey = key == enterKey || letter == 'r';
    if (startKey && (gameWon() || game.gameCourse.askingNewGame)) {
        startNewGame(nowMs);
    } else if (startKey) {
        game.gameCourse.askingNewGame = true;
    } else if (game.gameCourse.askingNewGame && letter == 'y') {
        startNewGame(nowMs);
    } else if (game.gameCourse.askingNewGame && letter == 'n') {
        game.gameCourse.askingNewGame = false;
    } else if (letter == 'p') {
        setPausedByKey(!frameTime.pausedByKey, nowMs);
    } else if (letter == 'c') {
        continueKeptGame();
    }
}

void answerDropClick(float nowMs)
{
    const DropOutcome drop = dropCarriedBubble();
    if (!drop.placed) {
        playSound(Sound::refused, {game.carryBubble.x, game.carryBubble.y, game.carryBubble.z});
        // Still carried: no column below the fish took it, and the player is told why.
        showDropMissCue(nowMs);
        return;
    }
    // A group that goes is seen going, and heard.
    burstWhereEmptied(drop.before, game.pyramid.bubbles, drop.colour, frameTime.worldTimeMs);
    playSound(Sound::drop, drop.landed);
    if (drop.vanished > 0) playSound(vanishSound(drop.vanished), drop.landed);
    if (drop.clearedNow) playPyramidCleared(game.pyramid.cagedFishPlace());
    // A drop takes one end step of its own, so the clearing drop starts the door at once.
    game.pyramid.advanceEndSequence();
    putNextBubbleOut();
    hideDropMissCue();
    keepAfterDrop();
}

void toggleControls() { game.gameCourse.showControls = !game.gameCourse.showControls; }

void startNewGame(float nowMs)
{
    // The pyramid first: it seeds the generator, and the bubble's colour is the next draw after its 385.
    // The rules chosen now hold for the whole of the new game.
    game.pyramid.startAgain(settings.gameRules);
    putStartingBubbleOut();
    game.camera = Camera{};
    resetMouseLook();
    // The bubble emitter starts at the fish, so after the camera.
    restartParticles();
    clearBursts();
    restartFishAnimation();
    restartCaustics();
    game.session = GameSession{};
    game.gameCourse.showControls = false;
    game.gameCourse.askingNewGame = false;
    hideDropMissCue();
    setPausedByKey(false, nowMs);
    restartFrameClock(nowMs);
    keepingNewGame();
}
