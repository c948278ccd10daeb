// Pointer query and warp against the window that owns the current GL context.
#include "platform/pointer.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {
HWND currentWindow()
{
    const HDC dc = wglGetCurrentDC();
    return dc != nullptr ? WindowFromDC(dc) : nullptr;
}
}  // namespace

bool readPointer(PointerReading& reading)
{
    const HWND window = currentWindow();
    POINT point{};
    POINT origin{};
    if (window == nullptr || !GetCursorPos(&point) || !ClientToScreen(window, &origin)) return false;
    reading = {point.x - origin.x, point.y - origin.y, origin.x, origin.y};
    return true;
}

void warpPointer(int x, int y)
{
    const HWND window = currentWindow();
    POINT point{x, y};
    if (window != nullptr && ClientToScreen(window, &point)) SetCursorPos(point.x, point.y);
}

// Windows has no relative warp: the offset is added to the position read just before.
void movePointerBy(int dx, int dy)
{
    POINT point{};
    if (currentWindow() != nullptr && GetCursorPos(&point)) SetCursorPos(point.x + dx, point.y + dy);
}

// Keys go to the foreground window's thread; there is no focus that follows the pointer.
bool windowHasFocus()
{
    const HWND window = currentWindow();
    if (window == nullptr) return false;
    const HWND foreground = GetForegroundWindow();
    return foreground != nullptr && (foreground == window || foreground == GetAncestor(window, GA_ROOT));
}
