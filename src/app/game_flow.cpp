// The game's course: pausing, the win, new games and the controls screen.
#include "app/game_flow.h"

#include "app/camera.h"
#include "app/keeping.h"
#include "app/keytable.h"
#include "assets/fish_animation.h"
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
    if (startKey && (gameWon() || askingNewGame)) {
        startNewGame(nowMs);
    } else if (startKey) {
        askingNewGame = true;
    } else if (askingNewGame && letter == 'y') {
        startNewGame(nowMs);
    } else if (askingNewGame && letter == 'n') {
        askingNewGame = false;
    } else if (letter == 'p') {
        setPausedByKey(!pausedByKey, nowMs);
    } else if (letter == 'c') {
        continueKeptGame();
    }
}

void toggleControls() { showControls = !showControls; }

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
    showControls = false;
    askingNewGame = false;
    hideDropMissCue();
    setPausedByKey(false, nowMs);
    restartFrameClock(nowMs);
    keepingNewGame();
}
