// The pointer in window pixels for the game's own window (origin top-left, y downwards).
#pragma once

// False when no window is current; x and y are then left unchanged.
bool readPointerPosition(int& x, int& y);
void warpPointer(int x, int y);
// Moves the pointer by an offset from wherever it is when the server gets the request, so motion
// that arrives after a read is kept for the next one.
void movePointerBy(int dx, int dy);
// Whether key presses go to the game's window: it holds the keyboard focus, or the focus follows the
// pointer (no window manager) and the pointer is over it.
bool windowHasFocus();
