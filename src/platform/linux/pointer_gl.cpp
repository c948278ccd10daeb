// Pointer query and warp against the window that owns the current GL context.
#include "platform/pointer.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

namespace {
bool currentWindow(Display*& display, Window& window)
{
    display = glXGetCurrentDisplay();
    window = glXGetCurrentDrawable();
    return display != nullptr && window != 0;
}

// Whether `inner` is `outer` or lies inside it (a window manager puts the game's window in a frame).
bool sameOrInside(Display* display, Window inner, Window outer)
{
    while (inner != 0) {
        if (inner == outer) return true;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, inner, &root, &parent, &children, &count)) return false;
        if (children) XFree(children);
        if (parent == root) return false;
        inner = parent;
    }
    return false;
}
}  // namespace

bool readPointer(PointerReading& reading)
{
    Display* display = nullptr;
    Window window = 0;
    if (!currentWindow(display, window)) return false;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned int buttons = 0;
    if (!XQueryPointer(display, window, &root, &child, &rootX, &rootY, &windowX, &windowY, &buttons))
        return false;
    reading = {windowX, windowY, rootX - windowX, rootY - windowY};
    return true;
}

namespace {
// To (x, y) in the window's pixels, or by (x, y) from where the pointer is when byOffset.
void sendWarp(bool byOffset, int x, int y)
{
    Display* display = nullptr;
    Window window = 0;
    if (!currentWindow(display, window)) return;
    XWarpPointer(display, None, byOffset ? None : window, 0, 0, 0, 0, x, y);
    XFlush(display);
}
}  // namespace

void warpPointer(int x, int y) { sendWarp(false, x, y); }

void movePointerBy(int dx, int dy) { sendWarp(true, dx, dy); }

bool windowHasFocus()
{
    Display* display = nullptr;
    Window window = 0;
    if (!currentWindow(display, window)) return false;
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(display, &focus, &revertTo);
    if (focus == window) return true;
    if (focus != PointerRoot) return focus != None && sameOrInside(display, focus, window);
    // The keyboard goes to the top-level window under the pointer.
    Window root = 0, topLevel = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned int buttons = 0;
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &topLevel, &rootX, &rootY, &windowX,
                       &windowY, &buttons))
        return false;
    return topLevel != None && sameOrInside(display, window, topLevel);
}
