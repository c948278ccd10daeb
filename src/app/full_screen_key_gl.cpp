// Switching between full screen and the window with freeglut's own requests.
#include "app/full_screen_key.h"

#include "app/camera.h"
#include "core/settings.h"
#include "platform/test_events.h"

#include <GL/freeglut.h>

#include <algorithm>

namespace {
// The window size, centred. Leaving full screen puts back the size the window had before it, which
// for a game started full screen is freeglut's default: this waits until freeglut has left full
// screen (and asked for that size), and then asks for its own.
void placeWindow(int)
{
    if (glutGet(GLUT_FULL_SCREEN)) {
        glutTimerFunc(1, placeWindow, 0);
        return;
    }
    const WindowSize size = settings.windowSize;
    glutReshapeWindow(size.width, size.height);
    glutPositionWindow(std::max(0, (glutGet(GLUT_SCREEN_WIDTH) - size.width) / 2),
                       std::max(0, (glutGet(GLUT_SCREEN_HEIGHT) - size.height) / 2));
}
}  // namespace

void toggleFullScreen()
{
    if (settings.windowMode == WindowMode::fullScreen) {
        settings.windowMode = WindowMode::windowed;
        glutFullScreenToggle();
        glutTimerFunc(0, placeWindow, 0);
        writeTestEvent("windowed");
    } else {
        settings.windowMode = WindowMode::fullScreen;
        // Without a window manager freeglut moves the window by its own offset, not to the screen's
        // corner: the move to the corner comes after that, in the same round of freeglut's work.
        glutPositionWindow(0, 0);
        glutFullScreenToggle();
        writeTestEvent("full screen");
    }
    // The pointer is put at the new centre before the next turn, as after any resize.
    restartMouseLook();
}
