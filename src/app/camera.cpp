// The camera orbiting the player fish: turning, tilting, swimming along the view and its collision probes.
#include "app/camera.h"

#include "app/keytable.h"
#include "audio/sound.h"
#include "core/frame_clock.h"
#include "core/settings.h"
#include "game/carry_bubble.h"
#include "game/game_state.h"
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
            !insideLevelBox(level, game.camera.centre.x, game.camera.centre.y, game.camera.centre.z))
            return true;
    return false;
}

// Whether the point one unit forwards (sign +1) or backwards (-1) of the fish is clear to swim into;
// also reports whether that point lies above the sea floor.
bool probeClear(float sign, int standingLevels, bool& probeAboveFloor)
{
    const float dx = game.camera.centre.x - game.camera.eye.x;
    const float dy = game.camera.centre.y - game.camera.eye.y;
    const float dz = game.camera.centre.z - game.camera.eye.z;
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    const float px = game.camera.centre.x + sign * probeReach * dx / length;
    const float py = game.camera.centre.y + sign * probeReach * dy / length;
    const float pz = game.camera.centre.z + sign * probeReach * dz / length;
    probeAboveFloor = py >= 0.0f;

    const float bx = px - game.carryBubble.x;
    const float by = py - game.carryBubble.y;
    const float bz = pz - game.carryBubble.z;
    if (std::sqrt(bx * bx + by * by + bz * bz) <= probeClearance) return false;
    return !entersStandingLevel(px, py, pz, standingLevels);
}

// Swims forwards (sign +1) or backwards (-1) for this frame. The probe looks one unit ahead, so a
// long frame's step is taken in pieces no longer than that, each probed, and the fish stops at an
// obstacle as it would with short frames; a step within the probe's reach is taken whole.
void trySwim(float sign, int standingLevels, float share = 1.0f)
{
    const float step = sign * swimSpeed * share * frameTime.frameDelta;
    const float dx = game.camera.centre.x - game.camera.eye.x;
    const float dy = game.camera.centre.y - game.camera.eye.y;
    const float dz = game.camera.centre.z - game.camera.eye.z;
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
    const float vx = game.camera.eye.x - game.camera.centre.x;
    const float vz = game.camera.eye.z - game.camera.centre.z;
    game.camera.eye.x = cosA * vx + game.camera.centre.x - sinA * vz;
    game.camera.eye.z = sinA * vx + game.camera.centre.z + cosA * vz;
    game.camera.heading = static_cast<float>(game.camera.heading - angle * 360.0 / static_cast<double>(3.14f));
}

// Tilts in the vertical plane through eye and fish, so a mouse move tilts the same way at every
// heading: the eye's horizontal distance from the fish takes the place of its z offset, which it
// equals at the start heading. Only the height changes, so that distance stays as it is.
void tiltEye(float angle)
{
    const float cosA = std::cos(angle);
    const float sinA = std::sin(angle);
    const float vx = game.camera.eye.x - game.camera.centre.x;
    const float vy = game.camera.eye.y - game.camera.centre.y;
    const float vz = game.camera.eye.z - game.camera.centre.z;
    const float horizontal = std::sqrt(vx * vx + vz * vz);
    game.camera.eye.y = game.camera.centre.y + cosA * vy - sinA * horizontal;
}

void moveAlongView(float step, bool vertical)
{
    const float dx = game.camera.centre.x - game.camera.eye.x;
    const float dy = game.camera.centre.y - game.camera.eye.y;
    const float dz = game.camera.centre.z - game.camera.eye.z;
    game.camera.eye.x += step * dx;
    game.camera.eye.z += step * dz;
    game.camera.centre.x += step * dx;
    game.camera.centre.z += step * dz;
    if (vertical) {
        game.camera.eye.y += step * dy;
        game.camera.centre.y += step * dy;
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
    const float height = game.camera.centre.y - game.camera.eye.y;
    if (height > tiltLimit || height < -tiltLimit) tiltEye(up);
}

namespace {
bool mouseLookStarted = false;  // the window reached its full-screen size once
bool pointerCentred = false;    // since the focus came back or the window last changed
int centredWidth = 0;           // the window size when the pointer was centred
int centredHeight = 0;
MouseLookStep lastMouseLookStep = MouseLookStep::wait;
bool windowPlaceNoted = false;  // since the pointer was last centred
int centredLeft = 0;            // the window's origin on the screen then
int centredTop = 0;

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
    windowPlaceNoted = false;
    lastMouseLookStep = MouseLookStep::wait;
}

void noteWindowPlaceAtCentring(int windowLeft, int windowTop)
{
    windowPlaceNoted = true;
    centredLeft = windowLeft;
    centredTop = windowTop;
}

bool windowStayedSinceCentring(int windowLeft, int windowTop)
{
    return windowPlaceNoted && windowLeft == centredLeft && windowTop == centredTop;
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
    const int standingLevels = game.pyramid.standingLevels;
    if (keyHeld('a')) orbitEye(-turnSpeed * frameTime.frameDelta);
    if (keyHeld('d')) orbitEye(turnSpeed * frameTime.frameDelta);
    if (keyHeld('w')) trySwim(1.0f, standingLevels);
    if (keyHeld('s')) trySwim(-1.0f, standingLevels);
    if (keyHeld('x')) {
        // Held down, X clears again every frame: the end is heard the first time only.
        if (!game.pyramid.cleared) playPyramidCleared(game.pyramid.cagedFishPlace());
        // A carried bubble goes as it does with the drop that clears: nothing is left to drop.
        game.carryBubble.radius = 0.0f;
        game.carryBubble.carried = false;
        game.pyramid.clearPyramid();
        game.session.clearedByX = true;
        // No level stands any more: the steps where the pyramid was must not stop the fish.
        game.pyramid.recountStandingLevels();
    }
}

void swimAndTurnByShares(float swim, float turn)
{
    if (worldStopped()) return;
    // Turning first, as A and D come before W and S.
    if (turn != 0.0f) orbitEye(turnSpeed * turn * frameTime.frameDelta);
    if (swim != 0.0f) trySwim(swim > 0.0f ? 1.0f : -1.0f, game.pyramid.standingLevels, std::min(std::fabs(swim), 1.0f));
}

std::vector<BubbleBall> bubbleBalls(const Pyramid& standing, const CarryBubble& bubble)
{
    std::vector<BubbleBall> balls;
    const float radius = standing.spacing * 0.5f;
    for (std::size_t i = 0; i < standing.bubbles.size(); ++i) {
        const Wavorin::PyramidBubble& entry = standing.bubbles[i];
        if (entry.colour > 0)
            balls.push_back({{entry.x + pyramidSceneX, entry.y, entry.z}, radius, static_cast<int>(i)});
    }
    if (bubble.radius > 0.0f) balls.push_back({{bubble.x, bubble.y, bubble.z}, bubble.radius});
    return balls;
}

namespace {
float tanHalfViewHeight() { return std::tan(viewFieldOfViewDegrees * 0.5f * 3.14159265f / 180.0f); }

// How far the space between an eye and its near plane reaches for each unit of near distance: the
// near rectangle's corner, so a ball that keeps this far off neither holds the eye nor meets the plane.
float nearReachPerUnit(float aspect)
{
    const float halfHeight = tanHalfViewHeight();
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

// The distance from (x, y) to the segment from (ax, ay) to (bx, by), in a plane.
float distanceToSegment(float x, float y, float ax, float ay, float bx, float by)
{
    const float ex = bx - ax, ey = by - ay;
    const float t = std::clamp(((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
    return std::hypot(x - ax - t * ex, y - ay - t * ey);
}

// Whether the ball may hide some of the fish's ball from the eye. Every line of sight to the side
// of the fish that faces the eye runs inside the cone from the eye that touches the fish, short of
// the circle where it touches: a ball that meets that stretch of the cone may hide the fish, one
// that does not cannot. A bubble inside the fish's ball (the carried one) hides none of it.
bool hidesFish(const Vec3f& eye, const Vec3f& fish, const BubbleBall& ball)
{
    if (length(minus(ball.centre, fish)) + ball.radius <= playerFishRadius) return false;
    const Vec3f toFish = minus(fish, eye);
    const float fishDistance = length(toFish);
    if (fishDistance <= playerFishRadius) return true;
    // In the plane through the cone's axis and the ball's centre: the cone is the triangle from the
    // eye to the touching circle's centre and its rim.
    const float rimDepth = (fishDistance * fishDistance - playerFishRadius * playerFishRadius) / fishDistance;
    const float rimRadius = playerFishRadius * std::sqrt(rimDepth / fishDistance);
    const Vec3f toBall = minus(ball.centre, eye);
    const float depth = dot(toBall, toFish) / fishDistance;
    const float off = std::sqrt(std::max(0.0f, dot(toBall, toBall) - depth * depth));
    const bool inside = depth >= 0.0f && depth <= rimDepth && off * rimDepth <= rimRadius * depth;
    if (inside) return true;
    const float nearest = std::min(distanceToSegment(depth, off, 0.0f, 0.0f, rimDepth, rimRadius),
                                   distanceToSegment(depth, off, rimDepth, 0.0f, rimDepth, rimRadius));
    return nearest < ball.radius;
}

// The bubbles that can matter to an eye on the line from `from` to the fish. A ball farther from that
// line than its radius and the larger of the near plane's reach and the fish's ball neither holds
// such an eye, nor meets the space before its near plane, nor hides the fish (every line of sight to
// the fish runs within the fish's radius of the line), so it can change nothing of the picture.
std::vector<std::size_t> bubblesNearTheLine(const Vec3f& from, const Vec3f& fish,
                                            const std::vector<BubbleBall>& bubbles, float reach)
{
    constexpr float rounding = 1.0e-3f;  // the eyes tried lie on the line only up to rounding
    const Vec3f line = minus(fish, from);
    const float lineSquared = dot(line, line);
    const float beyond = std::max(reach, playerFishRadius) + rounding;
    std::vector<std::size_t> near;
    for (std::size_t i = 0; i < bubbles.size(); ++i) {
        const Vec3f toBall = minus(bubbles[i].centre, from);
        const float t = lineSquared > 0.0f ? std::clamp(dot(toBall, line) / lineSquared, 0.0f, 1.0f) : 0.0f;
        const Vec3f offLine = {toBall.x - t * line.x, toBall.y - t * line.y, toBall.z - t * line.z};
        if (length(offLine) < bubbles[i].radius + beyond) near.push_back(i);
    }
    return near;
}

// What the picture from this eye would take: the bubbles it leaves out, and the farthest near plane
// that cuts neither the fish nor a bubble it keeps. Only the bubbles near the line can change either.
DrawnView judgeEye(const Vec3f& eye, const Vec3f& fish, const std::vector<BubbleBall>& bubbles,
                   const std::vector<std::size_t>& nearTheLine, float aspect)
{
    const float perUnit = nearReachPerUnit(aspect);
    const float leastReach = perUnit * nearestNearPlane;
    const float nearestToFish = std::min(viewNearPlane, length(minus(fish, eye)) - playerFishRadius);
    DrawnView judged{eye, viewNearPlane, {}};
    float room = 1.0e30f;
    for (const std::size_t i : nearTheLine) {
        const float off = length(minus(eye, bubbles[i].centre)) - bubbles[i].radius;
        if (off < leastReach || hidesFish(eye, fish, bubbles[i]))
            judged.leftOut.push_back(i);
        else
            room = std::min(room, off);
    }
    judged.nearPlane = std::clamp(room / perUnit, nearestNearPlane, std::max(nearestNearPlane, nearestToFish));
    return judged;
}

// Whether a picture from the one eye is better than from the other: fewer bubbles left out, then a
// farther near plane.
bool betterPicture(const DrawnView& one, const DrawnView& other)
{
    if (one.leftOut.size() != other.leftOut.size()) return one.leftOut.size() < other.leftOut.size();
    return one.nearPlane > other.nearPlane;
}

// Steps along the pulled-in line.
constexpr int pullSteps = 100;
}  // namespace

float closestEyeToFish(float aspect)
{
    // The fish's ball fits a view whose narrower half angle is at least the angle it fills.
    const float halfAngle = std::min(std::atan(tanHalfViewHeight()), std::atan(tanHalfViewHeight() * aspect));
    return playerFishRadius / std::sin(halfAngle);
}

DrawnView drawnView(const Camera& view, const std::vector<BubbleBall>& bubbles, float aspect)
{
    const float reach = nearReachPerUnit(aspect) * viewNearPlane;
    if (clearance(view.eye, bubbles) >= reach) return {view.eye, viewNearPlane, {}};
    const Vec3f toFish = minus(view.centre, view.eye);
    const float distance = length(toFish);
    const float farthestPull = std::max(0.0f, 1.0f - closestEyeToFish(aspect) / distance);
    const std::vector<std::size_t> nearTheLine = bubblesNearTheLine(view.eye, view.centre, bubbles, reach);
    DrawnView best = judgeEye(view.eye, view.centre, bubbles, nearTheLine, aspect);
    for (int step = 1; step <= pullSteps; ++step) {
        // Nothing left out and the near plane as far as the fish allows: no eye nearer the fish does better.
        if (best.leftOut.empty() &&
            best.nearPlane >= std::min(viewNearPlane, length(minus(view.centre, best.eye)) - playerFishRadius))
            break;
        const float t = farthestPull * static_cast<float>(step) / pullSteps;
        const Vec3f eye = {view.eye.x + t * toFish.x, view.eye.y + t * toFish.y, view.eye.z + t * toFish.z};
        DrawnView judged = judgeEye(eye, view.centre, bubbles, nearTheLine, aspect);
        if (betterPicture(judged, best)) best = std::move(judged);
    }
    return best;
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
