// Keyboard, mouse and window callbacks: keys only record state for the frame; a left click picks or drops.
#include "app/input.h"

#include "app/camera.h"
#include "app/frame.h"
#include "app/game_flow.h"
#include "app/keytable.h"
#include "app/picking.h"
#include "core/frame_clock.h"
#include "game/carry_bubble.h"
#include "platform/pointer.h"
#include "render/overlay.h"

#include <GL/freeglut.h>

#include <cstdlib>

namespace {
constexpr int gameWindow = 1;

// Only valid inside a keyboard callback: tells Ctrl+I from Tab, Ctrl+H from Backspace, Ctrl+M from Enter.
bool ctrlDown() { return (glutGetModifiers() & GLUT_ACTIVE_CTRL) != 0; }
}  // namespace

void onKeyDown(unsigned char key, int, int)
{
    noteScreenChange();
    if (key == escapeKey) {
        glutDestroyWindow(gameWindow);
        std::exit(0);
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
    if (carryBubble.carried)
        answerDropClick(frameTime.lastFrameTime);
    else
        pickAt(x, windowExtent.windowHeight - y);  // the click's own position, turned to GL's bottom-up rows
}

void onWindowMoved(int, int)
{
    noteScreenChange();
    askFocusAgain();
    restartMouseLook();
}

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
