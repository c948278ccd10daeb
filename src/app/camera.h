// The camera orbiting the player fish, mouse look and the swim keys with their collision probes.
#pragma once

#include "core/camera_pose.h"
#include "game/carry_bubble.h"
#include "game/pyramid.h"
#include "platform/focus_news.h"

#include <vector>

void orbitEye(float angle);
void tiltEye(float angle);
void moveAlongView(float step, bool vertical);

// Turns and tilts the view from a cursor position relative to the window centre (one pixel is 0.001 rad
// times the mouse sensitivity; the tilt the other way round with inverted vertical look).
void turnByCursorOffset(int cursorX, int cursorY);
// Turns the view left and tilts it up by these angles (radians) as mouse look does, the eye kept
// within reach of the fish's height.
void turnView(float left, float up);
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
// The window heard of something that can move the focus (a click, the window shown, hidden or
// moved): where the window system tells no focus news, the next frame asks for the focus rather
// than taking the answer of a moment ago.
void askFocusAgain();

// The focus as last asked of the window system, and what the window heard of since.
struct FocusAnswer {
    bool known = false;    // asked at least once
    bool focused = false;
    float askedAtMs = 0.0f;
    bool hinted = false;   // askFocusAgain since
};
// Where the window system tells no focus news, the focus is asked this often (and at once on a hint).
constexpr float focusAskedEveryMs = 100.0f;
// Whether this frame asks the window system for the focus, at nowMs: first of all; then only on
// news that it may have changed where the system tells such news, since asking costs a round trip
// or more; else on a hint, every focusAskedEveryMs or when the clock went back.
bool focusAskedNow(const FocusAnswer& kept, FocusNews news, float nowMs);
// Whether the game's window has the keyboard focus at nowMs: the kept answer unless focusAskedNow.
bool windowFocusNow(float nowMs);
// With the focus (as followWindowFocus found it): reads the pointer, warps it back to the window
// centre and turns by the offset.
void updateMouseLook(bool focused);
void updateMovement();
// The swim and turn keys' work at shares of their speeds (-1 to 1 each: forwards and right are
// positive), with the same probes; nothing while the world stands still.
void swimAndTurnByShares(float swim, float turn);

// The view's perspective: 60 degrees high, the near plane one unit ahead of the eye.
constexpr float viewFieldOfViewDegrees = 60.0f;
constexpr float viewNearPlane = 1.0f;
// While the drawn eye is pulled in, it stays this far from the fish, so the fish is seen whole.
constexpr float closestEyeToFish = 2.0f;
// The near plane is brought no closer than this, whatever the bubbles.
constexpr float nearestNearPlane = 0.05f;

// A sphere the drawn view must not enter or cut: a bubble's centre in scene coordinates and radius.
struct BubbleBall {
    Vec3f centre;
    float radius;
};
// The live pyramid bubbles and the free bubble (unless gone), as they are drawn.
std::vector<BubbleBall> bubbleBalls(const Pyramid& standing, const CarryBubble& bubble);

// Where the picture is drawn from. The camera's own eye, and the usual near plane, whenever no bubble
// reaches the space between the eye and its near plane; otherwise the eye pulled in along the line
// to the fish, the least that clears every bubble, no closer to the fish than closestEyeToFish, and
// where even that does not clear them, the clearest point there with the near plane brought in.
// Movement and the pick keep the camera's own eye.
struct DrawnView {
    Vec3f eye;
    float nearPlane;
};
DrawnView drawnView(const Camera& view, const std::vector<BubbleBall>& bubbles, float aspect);
