// The pointer in window pixels for the game's own window (origin top-left, y downwards).
#pragma once

// The pointer in the window, and where the window's origin stood on the screen when it was read: a
// window moved since an earlier reading shifts the pointer's place in it by the move.
struct PointerReading {
    int x = 0;
    int y = 0;
    int windowLeft = 0;
    int windowTop = 0;
};
// False when no window is current; the reading is then left unchanged.
bool readPointer(PointerReading& reading);
void warpPointer(int x, int y);
// Moves the pointer by an offset from wherever it is when the server gets the request, so motion
// that arrives after a read is kept for the next one.
void movePointerBy(int dx, int dy);
// Whether key presses go to the game's window: it holds the keyboard focus, or the focus follows the
// pointer (no window manager) and the pointer is over it.
bool windowHasFocus();
