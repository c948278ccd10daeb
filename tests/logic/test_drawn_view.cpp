// The drawn eye: unchanged in open water, pulled in along the line to the fish where a bubble would
// be seen from inside or cut by the near plane, over views around and inside the pyramid.
#include "app/camera.h"
#include "assets/obj_struct.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {
constexpr float wide = 16.0f / 9.0f;

Vec3f along(const Vec3f& from, const Vec3f& to, float t)
{
    return {from.x + t * (to.x - from.x), from.y + t * (to.y - from.y), from.z + t * (to.z - from.z)};
}

// The oracle, by brute force: points filling the space between the eye and the near rectangle of a
// 60 degree view at that aspect, as the view's own basis puts them; whether any lies inside a bubble.
bool bubbleEntersNearSpace(const Vec3f& eye, const Vec3f& centre, float nearPlane, float aspect,
                           const std::vector<BubbleBall>& bubbles, Vec3f& inside)
{
    // Only bubbles that can reach the space are looked at: it lies within 2.5 near distances of the eye.
    std::vector<BubbleBall> close;
    for (const BubbleBall& ball : bubbles)
        if (length(minus(ball.centre, eye)) < ball.radius + 2.5f * nearPlane) close.push_back(ball);
    const Vec3f forward = unit(minus(centre, eye));
    const Vec3f side = unit(cross(forward, {0.0f, 1.0f, 0.0f}));
    const Vec3f up = cross(side, forward);
    const float halfHeight = nearPlane * std::tan(30.0f * 3.14159265f / 180.0f);
    const float halfWidth = halfHeight * aspect;
    constexpr int across = 8;
    constexpr int deep = 6;
    for (int depth = 0; depth <= deep; ++depth) {
        const float d = static_cast<float>(depth) / deep;  // 0 at the eye, 1 at the near plane
        for (int i = -across; i <= across; ++i)
            for (int j = -across; j <= across; ++j) {
                const float u = d * halfWidth * static_cast<float>(i) / across;
                const float v = d * halfHeight * static_cast<float>(j) / across;
                const float f = d * nearPlane;
                const Vec3f point = {eye.x + f * forward.x + u * side.x + v * up.x,
                                     eye.y + f * forward.y + u * side.y + v * up.y,
                                     eye.z + f * forward.z + u * side.z + v * up.z};
                for (const BubbleBall& ball : close)
                    if (length(minus(point, ball.centre)) < ball.radius) {
                        inside = point;
                        return true;
                    }
            }
    }
    return false;
}

// The bubbles a drawn view keeps in its picture.
std::vector<BubbleBall> keptBubbles(const std::vector<BubbleBall>& bubbles, const DrawnView& drawn)
{
    std::vector<BubbleBall> kept;
    for (std::size_t i = 0; i < bubbles.size(); ++i)
        if (std::find(drawn.leftOut.begin(), drawn.leftOut.end(), i) == drawn.leftOut.end()) kept.push_back(bubbles[i]);
    return kept;
}

Vec3f plus(const Vec3f& a, const Vec3f& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3f times(float k, const Vec3f& v) { return {k * v.x, k * v.y, k * v.z}; }

// Whether the fish's ball lies whole inside the drawn frustum (the near plane and the four sides of a
// 60 degree view at that aspect, the view's own basis), and no kept bubble stands in front of any of
// its visible side: rays from the eye to points all over the side of the ball that faces the eye.
// Says what is wrong otherwise.
std::string fishNotWhole(const DrawnView& drawn, const Vec3f& fish, float aspect, const std::vector<BubbleBall>& kept)
{
    const Vec3f toFish = minus(fish, drawn.eye);
    const Vec3f forward = unit(toFish);
    const Vec3f side = unit(cross(forward, {0.0f, 1.0f, 0.0f}));
    const Vec3f up = cross(side, forward);
    const float tanHeight = std::tan(30.0f * 3.14159265f / 180.0f);
    const float slack = 1e-4f;
    if (dot(toFish, forward) - playerFishRadius < drawn.nearPlane - slack) return "the near plane cuts the fish";
    for (const float sign : {-1.0f, 1.0f}) {
        // Each side plane through the eye, its normal pointing out of the frustum.
        const float upAngle = std::atan(tanHeight);
        const float sideAngle = std::atan(tanHeight * aspect);
        const Vec3f upOut = minus(times(std::cos(upAngle), times(sign, up)), times(std::sin(upAngle), forward));
        const Vec3f sideOut = minus(times(std::cos(sideAngle), times(sign, side)), times(std::sin(sideAngle), forward));
        if (dot(toFish, upOut) > -playerFishRadius + slack) return "the fish reaches past the top or bottom";
        if (dot(toFish, sideOut) > -playerFishRadius + slack) return "the fish reaches past a side";
    }
    // A ray to the fish's ball stays within its radius of the line from the eye to the fish.
    std::vector<BubbleBall> near;
    for (const BubbleBall& ball : kept) {
        const Vec3f off = minus(ball.centre, drawn.eye);
        const float along = std::clamp(dot(off, forward), 0.0f, length(toFish));
        if (length(minus(off, times(along, forward))) < ball.radius + playerFishRadius) near.push_back(ball);
    }
    constexpr int samples = 300;
    for (int k = 0; k < samples; ++k) {
        // Points spread evenly over the ball.
        const float y = 1.0f - 2.0f * (static_cast<float>(k) + 0.5f) / samples;
        const float ring = std::sqrt(1.0f - y * y);
        const float turn = 2.39996323f * static_cast<float>(k);
        const Vec3f normal = {ring * std::cos(turn), y, ring * std::sin(turn)};
        const Vec3f point = plus(fish, times(playerFishRadius, normal));
        const Vec3f ray = minus(point, drawn.eye);
        if (dot(normal, ray) >= 0.0f) continue;  // the far side of the ball
        const float rayLength = length(ray);
        const Vec3f direction = times(1.0f / rayLength, ray);
        for (const BubbleBall& ball : near) {
            const Vec3f off = minus(ball.centre, drawn.eye);
            const float along = dot(off, direction);
            const float miss = length(minus(off, times(along, direction)));
            if (miss >= ball.radius - 1e-3f) continue;
            // The ray runs through the ball from entry to exit; it hides the point when that span
            // lies between the eye and the point.
            const float halfChord = std::sqrt(ball.radius * ball.radius - miss * miss);
            if (along - halfChord < rayLength - 1e-3f && along + halfChord > 0.0f) {
                char says[160];
                std::snprintf(says, sizeof says, "a bubble at (%.2f, %.2f, %.2f) hides the fish", ball.centre.x,
                              ball.centre.y, ball.centre.z);
                return says;
            }
        }
    }
    return "";
}

// What a drawn view must be: the camera's own eye and the usual near plane, with nothing left out,
// wherever that was clear; otherwise an eye on the line to the fish, no nearer to it than
// closestEyeToFish, whose picture sees no kept bubble from inside or cut open, and the fish whole; a
// bubble is left out only near the eye or near the line of sight to the fish. Says what is wrong.
std::string badDrawnView(const Camera& view, const DrawnView& drawn, const std::vector<BubbleBall>& bubbles, float aspect)
{
    Vec3f inside{};
    const bool sameEye = drawn.eye.x == view.eye.x && drawn.eye.y == view.eye.y && drawn.eye.z == view.eye.z;
    if (sameEye && drawn.nearPlane == 1.0f && drawn.leftOut.empty())
        return bubbleEntersNearSpace(view.eye, view.centre, 1.0f, aspect, bubbles, inside)
                   ? "left alone with a bubble between the eye and the near plane"
                   : "";
    if (drawn.nearPlane < nearestNearPlane) return "the near plane is nearer than nearestNearPlane";
    const Vec3f toFish = minus(view.centre, view.eye);
    const float t = dot(minus(drawn.eye, view.eye), toFish) / dot(toFish, toFish);
    if (length(minus(along(view.eye, view.centre, t), drawn.eye)) > 1e-4f || t < 0.0f)
        return "the eye left the line to the fish";
    if (length(minus(view.centre, drawn.eye)) < closestEyeToFish(aspect) - 1e-4f) return "the eye came too near the fish";
    const std::vector<BubbleBall> kept = keptBubbles(bubbles, drawn);
    if (bubbleEntersNearSpace(drawn.eye, view.centre, drawn.nearPlane, aspect, kept, inside)) {
        char says[160];
        std::snprintf(says, sizeof says, "a kept bubble at (%.2f, %.2f, %.2f) is between the eye and the near plane",
                      inside.x, inside.y, inside.z);
        return says;
    }
    const std::string fish = fishNotWhole(drawn, view.centre, aspect, kept);
    if (!fish.empty()) {
        char from[120];
        std::snprintf(from, sizeof from, " from (%.3f, %.3f, %.3f), near plane %.3f, %zu left out", drawn.eye.x,
                      drawn.eye.y, drawn.eye.z, drawn.nearPlane, drawn.leftOut.size());
        return fish + from;
    }
    const Vec3f forward = unit(minus(view.centre, drawn.eye));
    const float sight = length(minus(view.centre, drawn.eye));
    for (const std::size_t i : drawn.leftOut) {
        const Vec3f off = minus(bubbles[i].centre, drawn.eye);
        const float onSight = std::clamp(dot(off, forward), 0.0f, sight);
        if (length(off) > bubbles[i].radius + 0.2f &&
            length(minus(off, times(onSight, forward))) > bubbles[i].radius + playerFishRadius + 1e-3f)
            return "a bubble away from the eye and the line of sight was left out";
    }
    return "";
}

std::vector<BubbleBall> freshBubbles()
{
    const Pyramid pyramid{Pyramid::WithoutMeshes{}};
    CarryBubble bubble;
    bubble.x = -2.0f;
    bubble.radius = 0.5f;
    return bubbleBalls(pyramid, bubble);
}

// The start view and views out in the open: the eye and the near plane exactly as the camera's.
TEST(DrawnView, OpenWaterViewsAreTheCamerasOwn)
{
    const std::vector<BubbleBall> bubbles = freshBubbles();
    ASSERT_EQ(bubbles.size(), 386u);
    std::vector<Camera> views = {Camera{}};
    for (float x = -30.0f; x <= 40.0f; x += 7.0f)
        for (float heading = 0.0f; heading < 6.28f; heading += 0.7f) {
            Camera view;
            view.centre = {x, 1.0f, -12.0f};
            view.eye = {x + 5.0f * std::sin(heading), 2.0f, -12.0f + 5.0f * std::cos(heading)};
            views.push_back(view);
        }
    for (const float aspect : {4.0f / 3.0f, wide, 21.0f / 9.0f}) {
        for (const Camera& view : views) {
            const DrawnView drawn = drawnView(view, bubbles, aspect);
            EXPECT_EQ(drawn.eye.x, view.eye.x);
            EXPECT_EQ(drawn.eye.y, view.eye.y);
            EXPECT_EQ(drawn.eye.z, view.eye.z);
            EXPECT_EQ(drawn.nearPlane, 1.0f);
            EXPECT_TRUE(drawn.leftOut.empty());
        }
    }
}

// Fish all round the pyramid and above it, and inside it, looking every way: every drawn view is
// as badDrawnView asks, its fish whole, wherever the fish is.
TEST(DrawnView, NoViewAroundOrInsideThePyramidSeesABubbleFromInsideOrCutOpen)
{
    Pyramid pyramid{Pyramid::WithoutMeshes{}};
    // A few bubbles gone, so some views look through hollows.
    for (std::size_t i = 0; i < pyramid.bubbles.size(); i += 5) pyramid.bubbles[i].colour = 0;
    CarryBubble bubble;
    bubble.x = 3.0f;
    bubble.z = 4.0f;
    bubble.radius = 0.5f;
    const std::vector<BubbleBall> bubbles = bubbleBalls(pyramid, bubble);
    int pulled = 0, nearer = 0, views = 0, leavingOut = 0;
    for (float x = 1.0f; x <= 18.0f; x += 1.5f)
        for (float z = -4.0f; z <= 13.0f; z += 1.5f)
            for (float y = 0.0f; y <= 6.0f; y += 1.5f)
                for (int turn = 0; turn < 8; ++turn)
                    for (const float rise : {-2.0f, 0.0f, 2.4f}) {
                        const float heading = static_cast<float>(turn) * 0.785f + 0.1f;
                        Camera view;
                        view.centre = {x, y, z};
                        view.eye = {x + 5.0f * std::sin(heading), y + rise, z + 5.0f * std::cos(heading)};
                        const DrawnView drawn = drawnView(view, bubbles, wide);
                        ++views;
                        const std::string wrong = badDrawnView(view, drawn, bubbles, wide);
                        ASSERT_EQ(wrong, "") << "fish (" << x << ", " << y << ", " << z << ") turn " << turn
                                             << " rise " << rise;
                        const bool sameEye =
                            drawn.eye.x == view.eye.x && drawn.eye.y == view.eye.y && drawn.eye.z == view.eye.z;
                        if (sameEye && drawn.nearPlane == 1.0f && drawn.leftOut.empty()) continue;
                        ++pulled;
                        if (drawn.nearPlane < 1.0f) ++nearer;
                        if (!drawn.leftOut.empty()) ++leavingOut;
                    }
    // The views did reach into the pyramid: many are pulled in, a few need the nearer plane, and
    // the fish inside or against the pyramid needs bubbles left out.
    EXPECT_GT(pulled, views / 10);
    EXPECT_GT(nearer, 0);
    EXPECT_LT(nearer, pulled);
    EXPECT_GT(leavingOut, 0);
    EXPECT_LT(leavingOut, pulled);
    std::printf("%d views, %d pulled in, %d of them with a nearer near plane, %d leaving bubbles out\n", views,
                pulled, nearer, leavingOut);
}

namespace {
// The swim probe keeps the fish out of a standing level's box; the odd levels' boxes lie inside the
// even ones'.
bool insideAnyLevelBox(const Vec3f& p)
{
    for (int level = 0; level < pyramidLevels; level += 2) {
        const int h = level / 2;
        const int n = pyramidLevels - level;
        if (p.y >= h - 0.5f && p.y <= h + 0.5f && p.x >= h + 4.5f && p.x <= h + 4.5f + n && p.z >= h - 0.5f &&
            p.z <= h - 0.5f + n)
            return true;
    }
    return false;
}

// How far the point lies outside the nearest level box.
float gapToPyramid(const Vec3f& p)
{
    float gap = 1e9f;
    for (int level = 0; level < pyramidLevels; level += 2) {
        const float h = static_cast<float>(level / 2);
        const float n = static_cast<float>(pyramidLevels - level);
        const float dx = std::max({h + 4.5f - p.x, 0.0f, p.x - (h + 4.5f + n)});
        const float dy = std::max({h - 0.5f - p.y, 0.0f, p.y - (h + 0.5f)});
        const float dz = std::max({h - 0.5f - p.z, 0.0f, p.z - (h - 0.5f + n)});
        gap = std::min(gap, std::sqrt(dx * dx + dy * dy + dz * dz));
    }
    return gap;
}
}  // namespace

// Where the player can take the fish: against every side of the whole pyramid and on top of its
// levels, as close as the swim probe lets it come and a little off, facing towards it and away, the eye up and down,
// the free bubble lying beside it or carried. No picture sees a bubble from inside or cut open, and
// the fish is whole and in front of every bubble drawn.
TEST(DrawnView, AgainstThePyramidTheFishIsWholeAndNoBubbleIsSeenFromInside)
{
    const Pyramid pyramid{Pyramid::WithoutMeshes{}};
    std::vector<Vec3f> places;
    for (float y = 0.0f; y <= 5.1f; y += 0.5f)
        for (float x = 3.7f; x <= 15.3f; x += 0.4f)
            for (float z = -1.3f; z <= 10.3f; z += 0.4f) {
                const Vec3f p{x, y + 0.02f, z};
                if (!insideAnyLevelBox(p) && gapToPyramid(p) < 1.2f) places.push_back(p);
            }
    ASSERT_GT(places.size(), 200u);
    int views = 0, pulled = 0, pulledClear = 0, leavingOut = 0;
    // Every thirteenth place keeps the test quick; they still run round every face and step, near
    // and a little off.
    for (std::size_t k = 0; k < places.size(); k += 13) {
        const Vec3f fish = places[k];
        CarryBubble bubble;
        bubble.radius = 0.5f;
        if (k % 3 == 0) {
            bubble.carried = true;
            bubble.x = fish.x;
            bubble.y = fish.y;
            bubble.z = fish.z;
        } else {
            // Lying on the ground in front of the pyramid's west face.
            bubble.x = 3.6f;
            bubble.z = 4.0f;
        }
        const std::vector<BubbleBall> bubbles = bubbleBalls(pyramid, bubble);
        for (int turn = 0; turn < 8; ++turn)
            for (const float rise : {-2.4f, 0.0f, 2.4f})
                for (const float aspect : {wide, 3.0f / 4.0f}) {
                    if (aspect < 1.0f && (turn % 2 == 1 || rise != 0.0f)) continue;
                    const float heading = static_cast<float>(turn) * 0.785f + 0.2f;
                    Camera view;
                    view.centre = fish;
                    view.eye = {fish.x + 5.0f * std::sin(heading), fish.y + rise, fish.z + 5.0f * std::cos(heading)};
                    const DrawnView drawn = drawnView(view, bubbles, aspect);
                    ++views;
                    const std::string wrong = badDrawnView(view, drawn, bubbles, aspect);
                    ASSERT_EQ(wrong, "") << "fish (" << fish.x << ", " << fish.y << ", " << fish.z << ") turn "
                                         << turn << " rise " << rise << " aspect " << aspect;
                    const bool moved =
                        drawn.eye.x != view.eye.x || drawn.eye.y != view.eye.y || drawn.eye.z != view.eye.z;
                    if (moved) ++pulled;
                    if (moved && drawn.leftOut.empty()) ++pulledClear;
                    if (!drawn.leftOut.empty()) ++leavingOut;
                }
    }
    // Facing away from the pyramid puts the camera's eye inside it; some of those views are cleared
    // by pulling in alone, the fish hugging the pyramid needs bubbles left out.
    EXPECT_GT(pulled, views / 4);
    EXPECT_GT(pulledClear, 0);
    EXPECT_GT(leavingOut, 0);
    EXPECT_LT(leavingOut, views);
    std::printf("%d views against the pyramid, %d pulled in (%d of them leaving nothing out), %d leaving bubbles "
                "out\n", views, pulled, pulledClear, leavingOut);
}

// The fish's ball holds every keyframe, drawn about the fish's place at scale 1.
TEST(DrawnView, ThePlayerFishsBallHoldsEveryKeyframe)
{
    float farthest = 0.0f;
    for (int frame = 1; frame <= 10; ++frame) {
        char path[64];
        std::snprintf(path, sizeof path, "models/animation/fish%02d.obj", frame);
        Wavorin::ObjStruct mesh;
        ASSERT_TRUE(mesh.loadObj(path)) << path;
        ASSERT_FALSE(mesh.vertices.empty()) << path;
        for (std::size_t v = 0; v + 2 < mesh.vertices.size(); v += 3)
            farthest = std::max(farthest, length({mesh.vertices[v], mesh.vertices[v + 1], mesh.vertices[v + 2]}));
    }
    EXPECT_LE(farthest, playerFishRadius);
    // Not so loose that the eye is kept back for nothing.
    EXPECT_GT(farthest, playerFishRadius - 0.02f);
}

// An eye right inside a bubble, or one whose near plane would cut the free bubble: pulled in to
// the first clear point, no farther.
TEST(DrawnView, AnEyeInsideOrTooCloseIsPulledInNoFartherThanNeeded)
{
    const std::vector<BubbleBall> one = {{{0.0f, 0.0f, 5.0f}, 0.5f}};
    Camera view;  // the fish at the origin
    // On this line the first clear eye is the near rectangle's corner reach off the bubble's surface.
    const float tan30 = std::tan(30.0f * 3.14159265f / 180.0f);
    const float firstClearZ = 5.0f - 0.5f - std::sqrt(1.0f + tan30 * tan30 * (1.0f + wide * wide));
    for (const float eyeZ : {5.0f, 5.3f, 6.5f, 4.2f}) {
        SCOPED_TRACE(eyeZ);
        view.eye = {0.0f, 0.0f, eyeZ};
        const DrawnView drawn = drawnView(view, one, wide);
        Vec3f inside{};
        EXPECT_FALSE(bubbleEntersNearSpace(drawn.eye, view.centre, drawn.nearPlane, wide, one, inside));
        EXPECT_EQ(drawn.nearPlane, 1.0f);
        EXPECT_EQ(drawn.eye.x, 0.0f);
        EXPECT_EQ(drawn.eye.y, 0.0f);
        const float step = (eyeZ - closestEyeToFish(wide)) / 100.0f;
        EXPECT_LE(drawn.eye.z, firstClearZ + 1e-4f);
        EXPECT_GT(drawn.eye.z, firstClearZ - step - 1e-4f) << "pulled in farther than needed";
    }
    // Far enough behind the bubble the view is its own again.
    view.eye = {0.0f, 0.0f, 7.2f};
    EXPECT_EQ(drawnView(view, one, wide).eye.z, 7.2f);
}
}  // namespace
