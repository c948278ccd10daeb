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
    if (startKey && (gameWon() || gameCourse.askingNewGame)) {
        startNewGame(nowMs);
    } else if (startKey) {
        gameCourse.askingNewGame = true;
    } else if (gameCourse.askingNewGame && letter == 'y') {
        startNewGame(nowMs);
    } else if (gameCourse.askingNewGame && letter == 'n') {
        gameCourse.askingNewGame = false;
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
        playSound(Sound::refused, {carryBubble.x, carryBubble.y, carryBubble.z});
        // Still carried: no column below the fish took it, and the player is told why.
        showDropMissCue(nowMs);
        return;
    }
    // A group that goes is seen going, and heard.
    burstWhereEmptied(drop.before, pyramid.bubbles, drop.colour, frameTime.worldTimeMs);
    playSound(Sound::drop, drop.landed);
    if (drop.vanished > 0) playSound(vanishSound(drop.vanished), drop.landed);
    if (drop.clearedNow) playPyramidCleared(pyramid.cagedFishPlace());
    // A drop takes one end step of its own, so the clearing drop starts the door at once.
    pyramid.advanceEndSequence();
    putNextBubbleOut();
    hideDropMissCue();
    keepAfterDrop();
}

void toggleControls() { gameCourse.showControls = !gameCourse.showControls; }

void startNewGame(float nowMs)
{
    // The pyramid first: it seeds the generator, and the bubble's colour is the next draw after its 385.
    // The rules chosen now hold for the whole of the new game.
    pyramid.startAgain(settings.gameRules);
    putStartingBubbleOut();
    camera = Camera{};
    resetMouseLook();
    // The bubble emitter starts at the fish, so after the camera.
    restartParticles();
    clearBursts();
    restartFishAnimation();
    restartCaustics();
    session = GameSession{};
    gameCourse.showControls = false;
    gameCourse.askingNewGame = false;
    hideDropMissCue();
    setPausedByKey(false, nowMs);
    restartFrameClock(nowMs);
    keepingNewGame();
}
