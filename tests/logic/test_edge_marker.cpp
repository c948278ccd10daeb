// The marker pointing to the free bubble: where it stands for bubbles off screen, behind the eye,
// far in the fog or near, at any heading.
#include "render/aids.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// The middle of this window is (640, 360), which the expected positions below use as plain
// numbers; changing the size means changing those too.
constexpr int width = 1280;
constexpr int height = 720;
constexpr float margin = 26.0f;

// Leaves up at Camera's default; project reads that vector as well, so the reference projection
// follows the same default.
Camera looking(Vec3f eye, Vec3f centre)
{
    Camera view;
    view.eye = eye;
    view.centre = centre;
    return view;
}

// Where gluPerspective(60, aspect) and gluLookAt put a point in front of the eye, in window pixels.
void project(const Camera& view, const Vec3f& point, float& x, float& y)
{
    // Builds an orthonormal view basis: f is the viewing direction, r is f cross up and points
    // right, u is r cross f and points up on the screen.
    const float fx = view.centre.x - view.eye.x, fy = view.centre.y - view.eye.y, fz = view.centre.z - view.eye.z;
    const float fl = std::sqrt(fx * fx + fy * fy + fz * fz);
    const Vec3f f{fx / fl, fy / fl, fz / fl};
    Vec3f r{f.y * view.up.z - f.z * view.up.y, f.z * view.up.x - f.x * view.up.z, f.x * view.up.y - f.y * view.up.x};
    // The cross product of f and up is shorter than 1 unless they are perpendicular, so r needs
    // its own normalising. A view parallel to up would give length 0 and a division by zero.
    const float rl = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    r = {r.x / rl, r.y / rl, r.z / rl};
    const Vec3f u{r.y * f.z - r.z * f.y, r.z * f.x - r.x * f.z, r.x * f.y - r.y * f.x};
    const Vec3f o{point.x - view.eye.x, point.y - view.eye.y, point.z - view.eye.z};
    const float depth = o.x * f.x + o.y * f.y + o.z * f.z;
    // Half the height over tan(30 degrees), 360 / 0.577 = 623.5 pixels. The same factor serves
    // both axes because the aspect ratio cancels out once clip coordinates are scaled to the
    // window.
    const float focal = 0.5f * height / std::tan(30.0f * 3.14159265f / 180.0f);
    // Needs a positive depth: behind the eye the division would mirror the point. The y result
    // grows upwards from the bottom edge, as in GL windows.
    x = 0.5f * width + focal * (o.x * r.x + o.y * r.y + o.z * r.z) / depth;
    y = 0.5f * height + focal * (o.x * u.x + o.y * u.y + o.z * u.z) / depth;
}

TEST(EdgeMarker, StandsWhereTheFreeBubbleIsToBeFound)
{
    const Camera start = looking({0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 0.0f});
    // Looking along +x: +z is on the right.
    const Camera turned = looking({-5.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    struct Case {
        const char* what;
        Camera view;
        Vec3f bubble;
        bool shown;
        // A y of 0 means that the height is not compared, as in the first turned case, where x and
        // the direction are still checked.
        float x, y, dx, dy;  // when shown
    };
    // The 0.025 in the turned case comes from the offset (5, 0, 40) from the eye: 40 to the right
    // and 5 / sqrt(26) = 0.98 up, and 0.98 / 40 = 0.0245.
    const Case cases[] = {
        {"near and in view: none", start, {-2.0f, 0.0f, 0.0f}, false, 0, 0, 0, 0},
        {"in view at the far limit: none", start, {0.0f, 0.0f, 5.0f - farInFog}, false, 0, 0, 0, 0},
        {"far in the fog straight ahead: above it, pointing down", start, {0.0f, 0.0f, -20.0f}, true, 640, 360 + 1.5f * margin, 0, -1},
        {"far to the left: at the left edge", start, {-30.0f, 0.0f, 0.0f}, true, margin, 360, -1, 0},
        {"high above: at the top edge", start, {0.0f, 30.0f, -5.0f}, true, 640, height - margin, 0, 1},
        {"right behind the eye: at the bottom edge", start, {0.0f, 0.0f, 12.0f}, true, 640, margin, 0, -1},
        {"behind and to the right: at the right edge", start, {4.0f, 0.0f, 12.0f}, true, width - margin, 360, 1, 0},
        {"turned, far to the right and a little up", turned, {0.0f, 1.0f, 40.0f}, true, width - margin, 0, 1, 0.025f},
        {"turned, near and in view", turned, {3.0f, 0.0f, 0.5f}, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EdgeMarker marker = edgeMarkerFor(c.view, c.bubble, width, height, 60.0f, margin);
        ASSERT_EQ(marker.shown, c.shown);
        // A hidden marker's position and direction are left unchecked.
        if (!c.shown) continue;
        EXPECT_NEAR(marker.directionX * marker.directionX + marker.directionY * marker.directionY, 1.0f, 1e-5f);
        EXPECT_NEAR(marker.directionX, c.dx, 0.02f);
        EXPECT_NEAR(marker.directionY, c.dy, 0.02f);
        EXPECT_NEAR(marker.x, c.x, 1.0f);
        // The turned view looks a little down: the marker stands where the line to the bubble meets the edge.
        if (c.y != 0) {
            EXPECT_NEAR(marker.y, c.y, 1.0f);
        }
    }
}

TEST(EdgeMarker, OffScreenItLiesOnTheLineFromTheMiddleToTheBubbleAndInsideTheScreen)
{
    const Camera view = looking({3.0f, 2.0f, 7.0f}, {5.0f, 1.0f, 2.0f});
    int onEdge = 0;
    for (int i = 0; i < 400; ++i) {
        // 400 steps of 0.0157 add up to 6.28, about one full turn, so the bubble passes in front,
        // beside and behind.
        const float angle = 0.0157f * static_cast<float>(i);
        // A circle of radius 30 around the point looked at, rising and sinking by 12 three times
        // per turn.
        const Vec3f bubble{5.0f + 30.0f * std::cos(angle), 1.0f + 12.0f * std::sin(3.0f * angle), 2.0f + 30.0f * std::sin(angle)};
        const EdgeMarker marker = edgeMarkerFor(view, bubble, width, height, 60.0f, margin);
        if (!marker.shown) continue;
        EXPECT_GE(marker.x, margin - 0.01f);
        EXPECT_LE(marker.x, width - margin + 0.01f);
        EXPECT_GE(marker.y, margin - 0.01f);
        EXPECT_LE(marker.y, height - margin + 0.01f);
        // Tells markers pushed to the border from those standing by a fogged bubble in view, which
        // need not touch an edge.
        const bool atEdge = std::fabs(marker.x - margin) < 0.01f || std::fabs(marker.x - (width - margin)) < 0.01f ||
                            std::fabs(marker.y - margin) < 0.01f || std::fabs(marker.y - (height - margin)) < 0.01f;
        if (!atEdge) continue;
        ++onEdge;
        // A bubble in front of the eye but off screen: the marker points from the middle at its projection.
        const float dx = bubble.x - view.eye.x, dy = bubble.y - view.eye.y, dz = bubble.z - view.eye.z;
        // The view direction is (2, -1, -5), of length sqrt(30), so this is the same depth that
        // project divides by. Skipping 1 and below keeps that division away from zero.
        const float forward = (dx * 2.0f - dy * 1.0f - dz * 5.0f) / std::sqrt(30.0f);
        if (forward <= 1.0f) continue;
        float px = 0, py = 0;
        project(view, bubble, px, py);
        if (px >= 0.0f && px <= width && py >= 0.0f && py <= height) continue;  // far in the fog, in view
        // Divided by the length of the line from the middle to the projection, the cross product
        // is the marker's distance from that line in pixels. The dot product must be positive too,
        // since a marker on the opposite side would also have distance 0.
        const float cross = (marker.x - 640.0f) * (py - 360.0f) - (marker.y - 360.0f) * (px - 640.0f);
        const float along = (marker.x - 640.0f) * (px - 640.0f) + (marker.y - 360.0f) * (py - 360.0f);
        EXPECT_NEAR(cross / std::hypot(px - 640.0f, py - 360.0f), 0.0f, 1.0f) << i;
        EXPECT_GT(along, 0.0f) << i;
    }
    // Without this count the test would pass even if the marker were hidden at each angle.
    EXPECT_GT(onEdge, 200);
}
}  // namespace
