// Keyboard, mouse and window callbacks: keys only record state for the frame; a left click picks or drops.
#include "app/input.h"

#include "app/camera.h"
#include "app/frame.h"
#include "app/full_screen_key.h"
#include "app/game_flow.h"
#include "app/keeping.h"
#include "app/keytable.h"
#include "app/options_keys.h"
#include "app/picking.h"
#include "app/screenshot_key.h"
#include "app/take_aid.h"
#include "core/frame_clock.h"
#include "game/carry_bubble.h"
#include "game/game_state.h"
#include "platform/pointer.h"
#include "render/overlay.h"

#include <GL/freeglut.h>

#include <cstdlib>

namespace {
constexpr int gameWindow = 1;

constexpr unsigned char enterKey = 13;

// Only valid inside a keyboard callback: tells Ctrl+I from Tab, Ctrl+H from Backspace, Ctrl+M from Enter.
bool ctrlDown() { return (glutGetModifiers() & GLUT_ACTIVE_CTRL) != 0; }
bool altDown() { return (glutGetModifiers() & GLUT_ACTIVE_ALT) != 0; }
}  // namespace

void onKeyDown(unsigned char key, int, int)
{
    noteScreenChange();
    if (key == escapeKey) {
        keepOnQuit();
        glutDestroyWindow(gameWindow);
        std::exit(0);
    }
    // Alt+Enter switches full screen and is not also Enter's new game.
    if (key == enterKey && altDown()) {
        toggleFullScreen();
        return;
    }
    // The options screen takes Enter to change; the game's keys wait until it closes.
    if (optionsScreenOpen()) {
        if (key == enterKey && !ctrlDown()) changeInOptions(1);
        return;
    }
    pressGameKey(key, ctrlDown(), static_cast<float>(frameClock()));
    pressCharacterKey(key, ctrlDown());
}

void onKeyUp(unsigned char key, int, int)
{
    noteScreenChange();
    releaseCharacterKey(key, ctrlDown());
}

void onSpecialKey(int code, int, int)
{
    noteScreenChange();
    // Keys that act at once and set no entry: the characters sharing their entries stay as they are.
    if (code == GLUT_KEY_F12) {
        askForScreenshot();
        return;
    }
    if (code == GLUT_KEY_F11) {
        toggleFullScreen();
        return;
    }
    if (code == GLUT_KEY_F10) {
        toggleOptionsScreen(static_cast<float>(frameClock()));
        return;
    }
    if (optionsScreenOpen()) {
        // The arrows move about the screen and toggle nothing of the game's.
        if (code == GLUT_KEY_UP || code == GLUT_KEY_DOWN) moveInOptions(code == GLUT_KEY_UP ? -1 : 1);
        if (code == GLUT_KEY_LEFT || code == GLUT_KEY_RIGHT) changeInOptions(code == GLUT_KEY_LEFT ? -1 : 1);
        return;
    }
    const int value = toggleSpecialKey(code);
    if (code == GLUT_KEY_F1) toggleControls();
    if (code != GLUT_KEY_F3 || value < 0) return;
    if (value == 1) {
        glDisable(GL_TEXTURE_2D);
        glPolygonMode(GL_FRONT, GL_LINE);
        glPolygonMode(GL_BACK, GL_LINE);
    } else {
        glEnable(GL_TEXTURE_2D);
        glPolygonMode(GL_FRONT, GL_FILL);
        glPolygonMode(GL_BACK, GL_FILL);
    }
}

void onMouse(int button, int state, int x, int y)
{
    noteScreenChange();
    askFocusAgain();
    if (state != GLUT_DOWN || button != GLUT_LEFT_BUTTON || !clickCounts()) return;
    warpPointer(windowExtent.windowWidth / 2, windowExtent.windowHeight / 2);
    takeOrDropAt(x, y);
}

void takeOrDropAt(int x, int y)
{
    if (game.carryBubble.carried) {
        answerDropClick(frameTime.lastFrameTime);
    } else {
        const TakeAim aim = takeAimOf(pickViewNow(), game.carryBubble);
        pickAt(x, windowExtent.windowHeight - y);  // the click's own position, turned to GL's bottom-up rows
        if (game.carryBubble.carried)
            hideDropMissCue();
        else
            sayWhyNothingWasTaken(aim, frameTime.lastFrameTime);
    }
}

void onWindowMoved(int, int)
{
    noteScreenChange();
    askFocusAgain();
    restartMouseLook();
}

void onWindowClose() { keepOnQuit(); }

void onWindowStatus(int state)
{
    noteWindowShown(state != GLUT_HIDDEN);
    askFocusAgain();
    if (state != GLUT_HIDDEN) return;
    restartMouseLook();
    // No frame is drawn while the window is hidden, so the frame's own focus check would come only
    // after it is back, too late for a key let go meanwhile.
    releaseHeldKeys();
}
