// Mouse look: the pointer's offset from the window centre since the last warp turns the view.
#include "app/camera.h"

#include "app/frame.h"
#include "platform/pointer.h"

void updateMouseLook()
{
    int cursorX = 0;
    int cursorY = 0;
    // Without a readable pointer there is no offset to turn by, and nothing to warp back.
    if (!readPointerPosition(cursorX, cursorY)) return;
    warpPointer(windowWidth / 2, windowHeight / 2);
    turnByCursorOffset(cursorX, cursorY);
}
