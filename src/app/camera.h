// The camera orbiting the player fish, mouse look and the swim keys with their collision probes.
#pragma once

#include "core/camera_pose.h"
#include "game/carry_bubble.h"
#include "game/pyramid.h"
#include "platform/focus_news.h"

#include <cstddef>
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
// Where the window's origin stood on the screen when the pointer was centred, read with the pointer.
void noteWindowPlaceAtCentring(int windowLeft, int windowTop);
// Whether the window still stands there. A window moved since shifts the pointer's offset from the
// centre by the move, which is no movement of the player's; its own callback may come only after
// the frame that reads the pointer.
bool windowStayedSinceCentring(int windowLeft, int windowTop);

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
// A ball about the fish's position that holds every keyframe of the player fish (drawn at scale 1).
constexpr float playerFishRadius = 0.67f;
// How close the drawn eye may come to the fish with the fish's ball still whole in a view of that
// aspect: where the ball just fits the narrower of the view's two angles.
float closestEyeToFish(float aspect);
// The near plane is brought no closer than this, whatever the bubbles.
constexpr float nearestNearPlane = 0.05f;

// A sphere the drawn view must not enter or cut: a bubble's centre in scene coordinates and radius,
// and which of the pyramid's bubbles it is (-1 for the free bubble).
struct BubbleBall {
    Vec3f centre;
    float radius;
    int pyramidEntry = -1;
};
// The live pyramid bubbles and the free bubble (unless gone), as they are drawn.
std::vector<BubbleBall> bubbleBalls(const Pyramid& standing, const CarryBubble& bubble);

// Where the picture is drawn from. The camera's own eye, and the usual near plane, whenever no bubble
// reaches the space between the eye and its near plane. Otherwise an eye on the line to the fish, no
// closer to it than closestEyeToFish, with a near plane that cuts neither the fish nor a bubble: the
// least pulled in that clears every bubble and sees the whole fish past them; where no eye on the
// line does, the one that leaves the fewest bubbles out of the picture (those it would see from
// inside or cut even with the nearest near plane, and those that would hide some of the fish). Among
// equals the one with the farthest near plane, then the least pulled in. Movement and the pick keep
// the camera's own eye.
struct DrawnView {
    Vec3f eye;
    float nearPlane;
    // Indices into the bubbles given: left out of this picture only.
    std::vector<std::size_t> leftOut;
};
DrawnView drawnView(const Camera& view, const std::vector<BubbleBall>& bubbles, float aspect);
