// Once per frame: the focus (asked of the window system only when it may have moved), the keys held
// at their places and the focus pause, then mouse look from the pointer's offset to the centre.
#include "app/camera.h"

#include "app/keytable.h"
#include "core/frame_clock.h"
#include "core/settings.h"
#include "platform/key_places.h"
#include "platform/pointer.h"

#include <GL/freeglut.h>

namespace {
FocusAnswer focusAnswer;
}  // namespace

bool windowFocusNow(float nowMs)
{
    if (focusAskedNow(focusAnswer, focusNewsSinceLastLook(), nowMs))
        focusAnswer = {true, windowHasFocus(), nowMs, false};
    return focusAnswer.focused;
}

void askFocusAgain() { focusAnswer.hinted = true; }

bool followWindowFocus(float nowMs)
{
    const bool focused = windowFocusNow(nowMs);
    // The movement keys count by their place as well; the keyboard is the game's only with the focus.
    // A key let go in another window never reports its release here.
    if (focused) {
        holdKeysAtPlaces(keyPlacesDown());
        releaseLettersReportedUp(letterKeyDown);
    } else {
        releaseHeldKeys();
    }
    // Without the focus the world stands still, before anything of this frame moves.
    setPausedByFocus(!focused, nowMs);
    return focused;
}

void updateMouseLook(bool focused)
{
    // A window is at its full size as soon as it shows at the size it was made with. Paused with P
    // the pointer is the player's, as without the focus; mouse look starts afresh after.
    const bool fullScreen = settings.windowMode == WindowMode::fullScreen;
    const MouseLookStep step = nextMouseLookStep(
        glutGet(fullScreen ? GLUT_SCREEN_WIDTH : GLUT_INIT_WINDOW_WIDTH),
        glutGet(fullScreen ? GLUT_SCREEN_HEIGHT : GLUT_INIT_WINDOW_HEIGHT), glutGet(GLUT_INIT_WINDOW_WIDTH),
        glutGet(GLUT_INIT_WINDOW_HEIGHT), focused && !frameTime.pausedByKey);
    if (step == MouseLookStep::wait) return;
    PointerReading pointer;
    const bool pointerRead = readPointer(pointer);
    if (step == MouseLookStep::centrePointer) {
        if (pointerRead) noteWindowPlaceAtCentring(pointer.windowLeft, pointer.windowTop);
        warpPointer(windowExtent.windowWidth / 2, windowExtent.windowHeight / 2);
        return;
    }
    // Without a readable pointer there is no offset to turn by, and nothing to warp back.
    if (!pointerRead) return;
    // Moved, the window starts mouse look afresh, as its move callback will.
    if (!windowStayedSinceCentring(pointer.windowLeft, pointer.windowTop)) {
        restartMouseLook();
        return;
    }
    // Back by the offset read rather than to the centre: a move made since the read stays for the next frame.
    movePointerBy(windowExtent.windowWidth / 2 - pointer.x, windowExtent.windowHeight / 2 - pointer.y);
    turnByCursorOffset(pointer.x, pointer.y);
}
