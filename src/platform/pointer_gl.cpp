// Pointer query and warp against the window that owns the current GL context.
#include "platform/pointer.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

namespace {
// The display and window come from the GL context current on the calling thread; without one,
// reading returns false and warping does nothing.
bool currentWindow(Display*& display, Window& window)
{
    display = glXGetCurrentDisplay();
    window = glXGetCurrentDrawable();
    return display != nullptr && window != 0;
}
}  // namespace

bool readPointerPosition(int& x, int& y)
{
    Display* display = nullptr;
    Window window = 0;
    if (!currentWindow(display, window)) return false;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned int buttons = 0;
    // Also fails when the pointer is on another screen, leaving x and y as they were.
    if (!XQueryPointer(display, window, &root, &child, &rootX, &rootY, &windowX, &windowY, &buttons))
        return false;
    x = windowX;
    y = windowY;
    return true;
}

void warpPointer(int x, int y)
{
    Display* display = nullptr;
    Window window = 0;
    if (!currentWindow(display, window)) return;
    XWarpPointer(display, None, window, 0, 0, 0, 0, x, y);
    // The warp may sit in Xlib's queue until this sends it.
    XFlush(display);
}
