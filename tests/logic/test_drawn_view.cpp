// The drawn eye: unchanged in open water, pulled in along the line to the fish where a bubble would
// be seen from inside or cut by the near plane, over views around and inside the pyramid.
#include "app/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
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

// Whether some eye on the line from the camera's eye to closestEyeToFish off the fish keeps every
// bubble off a ball around it of the near rectangle's reach at the nearest near plane: where none
// does, there is no clear view along the line to be had.
bool clearViewOnTheLine(const Camera& view, const std::vector<BubbleBall>& bubbles, float aspect)
{
    const float tan30 = std::tan(30.0f * 3.14159265f / 180.0f);
    const float reach = nearestNearPlane * std::sqrt(1.0f + tan30 * tan30 * (1.0f + aspect * aspect));
    const float distance = length(minus(view.centre, view.eye));
    for (int step = 0; step <= 400; ++step) {
        const Vec3f eye = along(view.eye, view.centre, (1.0f - closestEyeToFish / distance) * step / 400.0f);
        bool clear = true;
        for (const BubbleBall& ball : bubbles) clear = clear && length(minus(eye, ball.centre)) - ball.radius >= reach;
        if (clear) return true;
    }
    return false;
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
        }
    }
}

// Fish all round the pyramid and above it, looking every way: no drawn view has a bubble between
// its eye and its near plane, wherever the line to the fish holds a clear eye at all (not where the
// fish hugs the pyramid with the whole line inside it); a pulled-in eye lies on the line to the
// fish, no nearer to it than closestEyeToFish; an eye left alone had nothing there to begin with.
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
    int pulled = 0, nearer = 0, views = 0, buried = 0;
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
                        Vec3f inside{};
                        const bool sameEye =
                            drawn.eye.x == view.eye.x && drawn.eye.y == view.eye.y && drawn.eye.z == view.eye.z;
                        if (sameEye) {
                            // Left alone only when the camera's own view was clear.
                            ASSERT_FALSE(bubbleEntersNearSpace(view.eye, view.centre, 1.0f, wide, bubbles, inside) &&
                                         drawn.nearPlane == 1.0f)
                                << "fish (" << x << ", " << y << ", " << z << ") turn " << turn << " rise " << rise;
                            continue;
                        }
                        ++pulled;
                        if (drawn.nearPlane < 1.0f) ++nearer;
                        ASSERT_GE(drawn.nearPlane, nearestNearPlane);
                        // On the line from the camera's eye to the fish, between them.
                        const Vec3f toFish = minus(view.centre, view.eye);
                        const float t = dot(minus(drawn.eye, view.eye), toFish) / dot(toFish, toFish);
                        const Vec3f onLine = along(view.eye, view.centre, t);
                        ASSERT_LT(length(minus(onLine, drawn.eye)), 1e-4f);
                        ASSERT_GT(t, 0.0f);
                        ASSERT_GE(length(minus(view.centre, drawn.eye)), closestEyeToFish - 1e-4f);
                        // The clear space the pulled-in eye was meant to give it, wherever there was one.
                        if (!bubbleEntersNearSpace(drawn.eye, view.centre, drawn.nearPlane, wide, bubbles, inside))
                            continue;
                        ++buried;
                        ASSERT_FALSE(clearViewOnTheLine(view, bubbles, wide))
                            << "fish (" << x << ", " << y << ", " << z << ") turn " << turn << " rise " << rise
                            << ": a bubble at (" << inside.x << ", " << inside.y << ", " << inside.z
                            << ") is between the eye and the near plane " << drawn.nearPlane;
                    }
    // The views did reach into the pyramid: many are pulled in, a few need the nearer plane.
    EXPECT_GT(pulled, views / 10);
    EXPECT_GT(nearer, 0);
    EXPECT_LT(nearer, pulled);
    EXPECT_LT(buried, pulled / 4) << "too few views were judged";
    std::printf("%d views, %d pulled in, %d of them with a nearer near plane, %d with the fish against the "
                "pyramid and no clear eye on the line\n", views, pulled, nearer, buried);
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
        const float step = (eyeZ - closestEyeToFish) / 100.0f;
        EXPECT_LE(drawn.eye.z, firstClearZ + 1e-4f);
        EXPECT_GT(drawn.eye.z, firstClearZ - step - 1e-4f) << "pulled in farther than needed";
    }
    // Far enough behind the bubble the view is its own again.
    view.eye = {0.0f, 0.0f, 7.2f};
    EXPECT_EQ(drawnView(view, one, wide).eye.z, 7.2f);
}
}  // namespace
