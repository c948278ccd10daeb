// The camera orbiting the player fish: turning, tilting, swimming along the view and its collision probes.
#include "app/camera.h"

#include "app/keytable.h"
#include "audio/sound.h"
#include "core/frame_clock.h"
#include "core/settings.h"
#include "game/carry_bubble.h"
#include "game/pyramid.h"
#include "game/session.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float turnSpeed = 0.4f;        // radians per second for 'a' and 'd'
constexpr float swimSpeed = 0.4f;        // eye distances per second for 'w' and 's'
constexpr float pixelsPerRadian = 1000.0f;
constexpr float tiltLimit = 2.5f;        // greatest height of the eye above or below the fish
constexpr float probeClearance = 0.5f;
constexpr float probeReach = 1.0f;       // how far ahead of the fish the swim probe looks

// A pyramid level as a box in world units; an odd level shares the height step of the even one
// below it, so its box lies inside that level's box.
bool insideLevelBox(int level, float x, float y, float z)
{
    const int h = level / 2;
    const int n = pyramidLevels - level;
    return y >= h - 0.5 && y <= h + 0.5 && x >= h + 4.5 && x <= h + 4.5 + n && z >= h - 0.5 && z <= h - 0.5 + n;
}

// Whether the probe enters a standing level's box that the fish is not already inside. Levels can
// stand again around the fish (a drop refilling them), and it must always be able to swim out.
bool entersStandingLevel(float px, float py, float pz, int standingLevels)
{
    for (int level = 0; level < standingLevels; ++level)
        if (insideLevelBox(level, px, py, pz) &&
            !insideLevelBox(level, camera.centre.x, camera.centre.y, camera.centre.z))
            return true;
    return false;
}

// Whether the point one unit forwards (sign +1) or backwards (-1) of the fish is clear to swim into;
// also reports whether that point lies above the sea floor.
bool probeClear(float sign, int standingLevels, bool& probeAboveFloor)
{
    const float dx = camera.centre.x - camera.eye.x;
    const float dy = camera.centre.y - camera.eye.y;
    const float dz = camera.centre.z - camera.eye.z;
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    const float px = camera.centre.x + sign * probeReach * dx / length;
    const float py = camera.centre.y + sign * probeReach * dy / length;
    const float pz = camera.centre.z + sign * probeReach * dz / length;
    probeAboveFloor = py >= 0.0f;

    const float bx = px - carryBubble.x;
    const float by = py - carryBubble.y;
    const float bz = pz - carryBubble.z;
    if (std::sqrt(bx * bx + by * by + bz * bz) <= probeClearance) return false;
    return !entersStandingLevel(px, py, pz, standingLevels);
}

// Swims forwards (sign +1) or backwards (-1) for this frame. The probe looks one unit ahead, so a
// long frame's step is taken in pieces no longer than that, each probed, and the fish stops at an
// obstacle as it would with short frames; a step within the probe's reach is taken whole.
void trySwim(float sign, int standingLevels, float share = 1.0f)
{
    const float step = sign * swimSpeed * share * frameTime.frameDelta;
    const float dx = camera.centre.x - camera.eye.x;
    const float dy = camera.centre.y - camera.eye.y;
    const float dz = camera.centre.z - camera.eye.z;
    const float distance = std::fabs(step) * std::sqrt(dx * dx + dy * dy + dz * dz);
    const int pieces = distance > probeReach ? static_cast<int>(std::ceil(distance / probeReach)) : 1;
    for (int piece = 0; piece < pieces; ++piece) {
        bool probeAboveFloor = false;
        if (!probeClear(sign, standingLevels, probeAboveFloor)) return;
        // Below the sea floor the fish only swims level, so it cannot sink through it.
        moveAlongView(pieces == 1 ? step : step / static_cast<float>(pieces), probeAboveFloor);
    }
}
}  // namespace

void orbitEye(float angle)
{
    const float cosA = std::cos(angle);
    const float sinA = std::sin(angle);
    const float vx = camera.eye.x - camera.centre.x;
    const float vz = camera.eye.z - camera.centre.z;
    camera.eye.x = cosA * vx + camera.centre.x - sinA * vz;
    camera.eye.z = sinA * vx + camera.centre.z + cosA * vz;
    camera.heading = static_cast<float>(camera.heading - angle * 360.0 / static_cast<double>(3.14f));
}

// Tilts in the vertical plane through eye and fish, so a mouse move tilts the same way at every
// heading: the eye's horizontal distance from the fish takes the place of its z offset, which it
// equals at the start heading. Only the height changes, so that distance stays as it is.
void tiltEye(float angle)
{
    const float cosA = std::cos(angle);
    const float sinA = std::sin(angle);
    const float vx = camera.eye.x - camera.centre.x;
    const float vy = camera.eye.y - camera.centre.y;
    const float vz = camera.eye.z - camera.centre.z;
    const float horizontal = std::sqrt(vx * vx + vz * vz);
    camera.eye.y = camera.centre.y + cosA * vy - sinA * horizontal;
}

void moveAlongView(float step, bool vertical)
{
    const float dx = camera.centre.x - camera.eye.x;
    const float dy = camera.centre.y - camera.eye.y;
    const float dz = camera.centre.z - camera.eye.z;
    camera.eye.x += step * dx;
    camera.eye.z += step * dz;
    camera.centre.x += step * dx;
    camera.centre.z += step * dz;
    if (vertical) {
        camera.eye.y += step * dy;
        camera.centre.y += step * dy;
    }
}

void turnByCursorOffset(int cursorX, int cursorY)
{
    const float dx = static_cast<float>(windowExtent.windowWidth / 2 - cursorX) / pixelsPerRadian * settings.mouseSensitivity;
    const float upward = static_cast<float>(windowExtent.windowHeight / 2 - cursorY) / pixelsPerRadian * settings.mouseSensitivity;
    turnView(dx, settings.invertVerticalLook ? -upward : upward);
}

void turnView(float left, float up)
{
    tiltEye(-up);
    orbitEye(-left);
    // Tilting back after the turn does not land on the old height exactly; it only has to keep
    // the eye within reach of the fish.
    const float height = camera.centre.y - camera.eye.y;
    if (height > tiltLimit || height < -tiltLimit) tiltEye(up);
}

namespace {
bool mouseLookStarted = false;  // the window reached its full-screen size once
bool pointerCentred = false;    // since the focus came back or the window last changed
int centredWidth = 0;           // the window size when the pointer was centred
int centredHeight = 0;
MouseLookStep lastMouseLookStep = MouseLookStep::wait;

MouseLookStep decideMouseLookStep(int fullWidth, int fullHeight, int createdWidth, int createdHeight,
                                  bool focused)
{
    if (!focused) {
        pointerCentred = false;
        return MouseLookStep::wait;
    }
    if (!mouseLookStarted) {
        if (windowExtent.windowWidth <= 0 || windowExtent.windowHeight <= 0) return MouseLookStep::wait;
        const bool fullSize = windowExtent.windowWidth == fullWidth && windowExtent.windowHeight == fullHeight;
        const bool resized = windowExtent.windowWidth != createdWidth || windowExtent.windowHeight != createdHeight;
        if (!fullSize && !resized) return MouseLookStep::wait;
        mouseLookStarted = true;
    }
    if (pointerCentred && windowExtent.windowWidth == centredWidth && windowExtent.windowHeight == centredHeight) return MouseLookStep::turn;
    pointerCentred = true;
    centredWidth = windowExtent.windowWidth;
    centredHeight = windowExtent.windowHeight;
    return MouseLookStep::centrePointer;
}
}  // namespace

MouseLookStep nextMouseLookStep(int fullWidth, int fullHeight, int createdWidth, int createdHeight,
                                bool focused)
{
    lastMouseLookStep = decideMouseLookStep(fullWidth, fullHeight, createdWidth, createdHeight, focused);
    return lastMouseLookStep;
}

void restartMouseLook()
{
    pointerCentred = false;
    lastMouseLookStep = MouseLookStep::wait;
}

bool clickCounts() { return lastMouseLookStep == MouseLookStep::turn; }

void resetMouseLook()
{
    mouseLookStarted = false;
    restartMouseLook();
}

void updateMovement()
{
    // Nothing moves in a pause, and X waits for the game to go on.
    if (worldStopped()) return;
    const int standingLevels = pyramid.standingLevels;
    if (keyHeld('a')) orbitEye(-turnSpeed * frameTime.frameDelta);
    if (keyHeld('d')) orbitEye(turnSpeed * frameTime.frameDelta);
    if (keyHeld('w')) trySwim(1.0f, standingLevels);
    if (keyHeld('s')) trySwim(-1.0f, standingLevels);
    if (keyHeld('x')) {
        // Held down, X clears again every frame: the end is heard the first time only.
        if (!pyramid.cleared) playPyramidCleared(pyramid.cagedFishPlace());
        // A carried bubble goes as it does with the drop that clears: nothing is left to drop.
        carryBubble.radius = 0.0f;
        carryBubble.carried = false;
        pyramid.clearPyramid();
        session.clearedByX = true;
        // No level stands any more: the steps where the pyramid was must not stop the fish.
        pyramid.recountStandingLevels();
    }
}

void swimAndTurnByShares(float swim, float turn)
{
    if (worldStopped()) return;
    // Turning first, as A and D come before W and S.
    if (turn != 0.0f) orbitEye(turnSpeed * turn * frameTime.frameDelta);
    if (swim != 0.0f) trySwim(swim > 0.0f ? 1.0f : -1.0f, pyramid.standingLevels, std::min(std::fabs(swim), 1.0f));
}

std::vector<BubbleBall> bubbleBalls(const Pyramid& standing, const CarryBubble& bubble)
{
    std::vector<BubbleBall> balls;
    const float radius = standing.spacing * 0.5f;
    for (const Wavorin::PyramidBubble& entry : standing.bubbles)
        if (entry.colour > 0) balls.push_back({{entry.x + pyramidSceneX, entry.y, entry.z}, radius});
    if (bubble.radius > 0.0f) balls.push_back({{bubble.x, bubble.y, bubble.z}, bubble.radius});
    return balls;
}

namespace {
// How far the space between an eye and its near plane reaches for each unit of near distance: the
// near rectangle's corner, so a ball that keeps this far off neither holds the eye nor meets the plane.
float nearReachPerUnit(float aspect)
{
    const float halfHeight = std::tan(viewFieldOfViewDegrees * 0.5f * 3.14159265f / 180.0f);
    const float halfWidth = halfHeight * aspect;
    return std::sqrt(1.0f + halfHeight * halfHeight + halfWidth * halfWidth);
}

// How far the nearest bubble's surface lies from the point; very far with no bubble at all.
float clearance(const Vec3f& point, const std::vector<BubbleBall>& bubbles)
{
    float nearest = 1.0e30f;
    for (const BubbleBall& ball : bubbles) nearest = std::min(nearest, length(minus(point, ball.centre)) - ball.radius);
    return nearest;
}

// Steps along the pulled-in line: a twentieth of a unit at the usual eye distance.
constexpr int pullSteps = 100;
}  // namespace

DrawnView drawnView(const Camera& view, const std::vector<BubbleBall>& bubbles, float aspect)
{
    const float reach = nearReachPerUnit(aspect) * viewNearPlane;
    if (clearance(view.eye, bubbles) >= reach) return {view.eye, viewNearPlane};
    const Vec3f toFish = minus(view.centre, view.eye);
    const float distance = length(toFish);
    const float farthestPull = std::max(0.0f, 1.0f - closestEyeToFish / distance);
    Vec3f clearest = view.eye;
    float clearestRoom = clearance(view.eye, bubbles);
    for (int step = 1; step <= pullSteps; ++step) {
        const float t = farthestPull * static_cast<float>(step) / pullSteps;
        const Vec3f eye = {view.eye.x + t * toFish.x, view.eye.y + t * toFish.y, view.eye.z + t * toFish.z};
        const float room = clearance(eye, bubbles);
        if (room >= reach) return {eye, viewNearPlane};
        if (room > clearestRoom) {
            clearest = eye;
            clearestRoom = room;
        }
    }
    const float nearPlane = std::clamp(clearestRoom / nearReachPerUnit(aspect), nearestNearPlane, viewNearPlane);
    return {clearest, nearPlane};
}

bool focusAskedNow(const FocusAnswer& kept, FocusNews news, float nowMs)
{
    if (!kept.known) return true;
    switch (news) {
    case FocusNews::quiet:
        return false;
    case FocusNews::mayHaveChanged:
        return true;
    case FocusNews::unwatched:
        break;
    }
    return kept.hinted || nowMs - kept.askedAtMs >= focusAskedEveryMs || nowMs < kept.askedAtMs;
}
