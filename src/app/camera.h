// The camera orbiting the player fish, mouse look and the swim keys with their collision probes.
#pragma once

#include "core/camera_pose.h"

void orbitEye(float angle);
void tiltEye(float angle);
void moveAlongView(float step, bool vertical);

// Turns and tilts the view from a cursor position relative to the window centre (one pixel is 0.001 rad
// times the mouse sensitivity; the tilt the other way round with inverted vertical look).
void turnByCursorOffset(int cursorX, int cursorY);
// Mouse look runs only while the game's window has the keyboard focus; without it the pointer
// belongs to the other windows. It starts once the window has its full-screen size. Each time it
// (re)starts, at launch, when the focus comes back, after a resize or restartMouseLook, the first
// frame only puts the pointer at the window centre: where the pointer was meanwhile is no movement
// of the player's.
enum class MouseLookStep { wait, centrePointer, turn };
// The step for this frame, from the focus and the current window size against its full size (the
// screen's when full screen, the size asked for in a window) and the size it was created with (with
// several monitors full screen is one monitor, smaller than the X screen).
MouseLookStep nextMouseLookStep(int fullWidth, int fullHeight, int createdWidth, int createdHeight,
                                bool focused);
// The window was moved or hidden (minimised): the next frame with the focus centres the pointer again.
void restartMouseLook();
// Whether a left click is the player's: only while mouse look turns. A click that comes before that,
// such as the one that gives the window the focus back, was aimed at the window, not at the bubble.
bool clickCounts();
// As at launch.
void resetMouseLook();

// The keyboard is the game's only with the focus: the movement keys held at their places, or, without
// the focus, every held key let go and the world stopped at nowMs. Gives whether the window has the
// focus.
bool followWindowFocus(float nowMs);
// With the focus (as followWindowFocus found it): reads the pointer, warps it back to the window
// centre and turns by the offset.
void updateMouseLook(bool focused);
void updateMovement();
