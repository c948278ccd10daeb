// What can reach a pixel: clip-volume tests of spheres and boxes, the quadric sphere's vertices, and
// the mirror's window.
#include "render/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// Column-major matrices as GL keeps them.
struct Matrix {
    float m[16];
};

Matrix identity()
{
    Matrix r{};
    for (int i = 0; i < 4; ++i) r.m[5 * i] = 1.0f;
    return r;
}

// A 60-degree perspective of aspect 4:3 from near 1 to far 100, as the frame driver sets it.
Matrix perspective()
{
    const double f = 1.0 / std::tan(30.0 * 3.14159265358979 / 180.0);
    const double n = 1.0, fa = 100.0, aspect = 4.0 / 3.0;
    Matrix r{};
    r.m[0] = static_cast<float>(f / aspect);
    r.m[5] = static_cast<float>(f);
    r.m[10] = static_cast<float>((fa + n) / (n - fa));
    r.m[11] = -1.0f;
    r.m[14] = static_cast<float>(2 * fa * n / (n - fa));
    return r;
}

// The eye at (x, y, z) looking down -z.
Matrix eyeAt(float x, float y, float z)
{
    Matrix r = identity();
    r.m[12] = -x;
    r.m[13] = -y;
    r.m[14] = -z;
    return r;
}

// The view gluLookAt makes.
Matrix lookAt(const float eye[3], const float centre[3], const float up[3])
{
    const auto normalised = [](float v[3]) {
        const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        for (int i = 0; i < 3; ++i) v[i] /= length;
    };
    const auto cross = [](const float a[3], const float b[3], float out[3]) {
        out[0] = a[1] * b[2] - a[2] * b[1];
        out[1] = a[2] * b[0] - a[0] * b[2];
        out[2] = a[0] * b[1] - a[1] * b[0];
    };
    float f[3] = {centre[0] - eye[0], centre[1] - eye[1], centre[2] - eye[2]};
    normalised(f);
    float s[3], u[3];
    cross(f, up, s);
    normalised(s);
    cross(s, f, u);
    Matrix r = identity();
    for (int i = 0; i < 3; ++i) {
        r.m[4 * i] = s[i];
        r.m[4 * i + 1] = u[i];
        r.m[4 * i + 2] = -f[i];
    }
    r.m[12] = -(s[0] * eye[0] + s[1] * eye[1] + s[2] * eye[2]);
    r.m[13] = -(u[0] * eye[0] + u[1] * eye[1] + u[2] * eye[2]);
    r.m[14] = f[0] * eye[0] + f[1] * eye[1] + f[2] * eye[2];
    return r;
}

Matrix lookingVertically(float eyeHeight, float targetHeight)
{
    const float eye[3] = {0.0f, eyeHeight, 0.0f};
    const float target[3] = {0.0f, targetHeight, 0.0f};
    const float up[3] = {0.0f, 0.0f, -1.0f};
    return lookAt(eye, target, up);
}

const Matrix projection = perspective();
const int viewport[4] = {0, 0, 640, 480};

struct SphereCase {
    const char* name;
    float centre[3];
    float radius;
    bool outside;
};

TEST(ClipVolume, SpheresAreOutsideOnlyWhenWhollyBeyondAPlane)
{
    const Matrix view = eyeAt(0.0f, 0.0f, 0.0f);
    const ClipVolume volume = clipVolumeOf(projection.m, view.m, ScreenRegion{});
    // The right plane of this view at depth 10 lies at x = 10 tan(half width) = 7.698.
    const float rightEdge = 10.0f * std::tan(std::atan(std::tan(0.5235988f) * 4.0f / 3.0f));
    const float perpendicular = 1.0f / std::cos(std::atan(rightEdge / 10.0f));  // centre offset per unit distance
    const SphereCase cases[] = {
        {"ahead", {0.0f, 0.0f, -10.0f}, 0.5f, false},
        {"behind the eye", {0.0f, 0.0f, 10.0f}, 0.5f, true},
        {"straddling the near plane", {0.0f, 0.0f, -0.8f}, 0.5f, false},
        {"wholly nearer than the near plane", {0.0f, 0.0f, -0.2f}, 0.5f, true},
        {"beyond the far plane", {0.0f, 0.0f, -101.0f}, 0.5f, true},
        {"reaching over the right edge", {rightEdge + 0.9f * perpendicular * 0.5f, 0.0f, -10.0f}, 0.5f, false},
        {"just clear of the right edge", {rightEdge + 1.1f * perpendicular * 0.5f, 0.0f, -10.0f}, 0.5f, true},
        {"touching the right edge: kept", {rightEdge + perpendicular * 0.5f, 0.0f, -10.0f}, 0.5f, false},
        {"a point inside", {1.0f, 1.0f, -5.0f}, 0.0f, false},
        {"a point outside", {0.0f, 20.0f, -5.0f}, 0.0f, true},
    };
    for (const SphereCase& sphere : cases) {
        EXPECT_EQ(sphereOutside(volume, sphere.centre, sphere.radius), sphere.outside) << sphere.name;
    }
}

TEST(ClipVolume, TheModelviewAndTheRegionCount)
{
    // The same sphere is in view or not depending on where the modelview puts the eye.
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    EXPECT_FALSE(sphereOutside(clipVolumeOf(projection.m, eyeAt(0, 0, 10).m, ScreenRegion{}), origin, 0.5f));
    EXPECT_TRUE(sphereOutside(clipVolumeOf(projection.m, eyeAt(30, 0, 10).m, ScreenRegion{}), origin, 0.5f));
    // A scissor-like region over the left tenth of the screen leaves out a sphere in the middle.
    ScreenRegion leftStrip;
    leftStrip.right = -0.8;
    EXPECT_TRUE(sphereOutside(clipVolumeOf(projection.m, eyeAt(0, 0, 10).m, leftStrip), origin, 0.5f));
    const float onTheLeft[3] = {-6.0f, 0.0f, 0.0f};
    EXPECT_FALSE(sphereOutside(clipVolumeOf(projection.m, eyeAt(0, 0, 10).m, leftStrip), onTheLeft, 0.5f));
}

TEST(ClipVolume, BoxesAreOutsideOnlyWhenEveryCornerIs)
{
    const ClipVolume volume = clipVolumeOf(projection.m, eyeAt(0, 0, 0).m, ScreenRegion{});
    const struct {
        const char* name;
        float low[3], high[3];
        bool outside;
    } cases[] = {
        {"ahead", {-1, -1, -11}, {1, 1, -9}, false},
        {"a long slab through the eye", {-1, -1, -50}, {1, 1, 50}, false},
        {"behind", {-1, -1, 5}, {1, 1, 9}, true},
        {"above the top plane", {-1, 7, -11}, {1, 9, -9}, true},
        {"corner over the top plane", {-1, 5, -11}, {1, 9, -9}, false},
        {"flat, wholly left", {-40, 0, -11}, {-20, 0, -9}, true},
    };
    for (const auto& box : cases) EXPECT_EQ(boxOutside(volume, box.low, box.high), box.outside) << box.name;
}

TEST(ClipVolume, SpritesAreLeftOutOnlyBeyondTheirReach)
{
    // 640 pixels across a 60-degree view of aspect 4:3: at depth 10 one pixel is 7.698 / 320 units.
    const float pixel = 10.0f * std::tan(std::atan(std::tan(0.5235988f) * 4.0f / 3.0f)) / 320.0f;
    const float rightEdge = 320.0f * pixel;
    const ClipVolume bare = clipVolumeOf(projection.m, eyeAt(0, 0, 0).m, ScreenRegion{});
    const ClipVolume sprites = clipVolumeOf(projection.m, eyeAt(0, 0, 0).m, spriteRegion(50.0f, viewport));
    const struct {
        const char* name;
        float at[3];
        bool outsideScreen, outsideSpriteReach;
    } cases[] = {
        {"on screen", {0, 0, -10}, false, false},
        {"20 pixels right of the screen", {rightEdge + 20 * pixel, 0, -10}, true, false},
        {"30 pixels right of the screen", {rightEdge + 30 * pixel, 0, -10}, true, true},
        {"nearer than the near plane", {0, 0, -0.5f}, true, true},
        {"behind the eye", {0, 0, 3}, true, true},
    };
    for (const auto& point : cases) {
        EXPECT_EQ(pointOutside(bare, point.at), point.outsideScreen) << point.name;
        EXPECT_EQ(pointOutside(sprites, point.at), point.outsideSpriteReach) << point.name;
    }
}

TEST(QuadricSphere, VerticesLieOnTheSphereInTheQuadricsPrimitives)
{
    const QuadricSphere sphere = quadricSphere(0.5f, 10, 10);
    ASSERT_EQ(sphere.pieces.size(), 2u + 8u);
    EXPECT_EQ(sphere.pieces[0].kind, SpherePiece::fan);
    EXPECT_EQ(sphere.pieces[0].count, 12);
    EXPECT_EQ(sphere.pieces[1].kind, SpherePiece::fan);
    for (std::size_t i = 2; i < sphere.pieces.size(); ++i) {
        EXPECT_EQ(sphere.pieces[i].kind, SpherePiece::quadStrip);
        EXPECT_EQ(sphere.pieces[i].count, 22);
    }
    const SpherePiece& last = sphere.pieces.back();
    ASSERT_EQ(sphere.positions.size(), 3u * static_cast<std::size_t>(last.first + last.count));
    ASSERT_EQ(sphere.normals.size(), sphere.positions.size());
    // The poles exactly, every vertex on the sphere, every normal of unit length.
    EXPECT_EQ(sphere.positions[2], 0.5f);
    EXPECT_EQ(sphere.positions[3 * sphere.pieces[1].first + 2], -0.5f);
    for (std::size_t v = 0; v < sphere.positions.size(); v += 3) {
        const float* p = &sphere.positions[v];
        const float* n = &sphere.normals[v];
        EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 0.5, 1e-6);
        EXPECT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1.0, 1e-6);
    }
    // The normal left is that of the last vertex: the lower ring of the last strip at slice 0.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sphere.lastNormal[i], sphere.normals[sphere.normals.size() - 3 + i]);
    EXPECT_NEAR(sphere.lastNormal[0], 0.0, 1e-6);
    EXPECT_GT(sphere.lastNormal[1], 0.5f);
}

TEST(QuadricSphere, ArgumentsTheQuadricRefusesGiveNothing)
{
    EXPECT_TRUE(quadricSphere(-1.0f, 10, 10).pieces.empty());
    EXPECT_TRUE(quadricSphere(1.0f, 1, 10).pieces.empty());
    EXPECT_TRUE(quadricSphere(1.0f, 10, 0).pieces.empty());
    EXPECT_FALSE(quadricSphere(0.0f, 10, 10).pieces.empty());
}

const float mirror[4][3] = {{-1.3f, -3.1f, 0.67f}, {1.3f, -3.1f, 0.67f}, {1.3f, -3.1f, -0.67f}, {-1.3f, -3.1f, -0.67f}};

TEST(MirrorWindow, ScissorOnlyWhereTheQuadCanShow)
{
    // From above, looking straight down: a rectangle around the quad's centre, inside the viewport.
    const MirrorWindow seen = mirrorWindow(projection.m, lookingVertically(2.0f, -3.1f).m, viewport, mirror, true);
    EXPECT_TRUE(seen.visible);
    ASSERT_TRUE(seen.scissor);
    EXPECT_GT(seen.x, 0);
    EXPECT_GT(seen.y, 0);
    EXPECT_LT(seen.x + seen.width, 640);
    EXPECT_LT(seen.y + seen.height, 480);
    EXPECT_NEAR(seen.x + seen.width / 2.0, 320.0, 1.0);
    EXPECT_NEAR(seen.y + seen.height / 2.0, 240.0, 1.0);
    // The quad is 2.6 wide 5.1 below the eye, at 415.7 pixels per unit of depth, plus two borders.
    EXPECT_NEAR(seen.width, 2.6 / 5.1 * 415.7 + 4.0, 3.0);
    const ScreenRegion region = regionOf(seen, viewport);
    EXPECT_NEAR(region.left, 2.0 * seen.x / 640.0 - 1.0, 1e-9);
    EXPECT_NEAR(region.top, 2.0 * (seen.y + seen.height) / 480.0 - 1.0, 1e-9);

    // Partly off the left edge: the rectangle stops at the viewport.
    const MirrorWindow atTheEdge = mirrorWindow(projection.m, eyeAt(3.0f, -2.0f, 3.0f).m, viewport, mirror, true);
    EXPECT_TRUE(atTheEdge.visible);
    ASSERT_TRUE(atTheEdge.scissor);
    EXPECT_EQ(atTheEdge.x, 0);

    // Behind the eye: nothing can show.
    EXPECT_FALSE(mirrorWindow(projection.m, eyeAt(0.0f, -3.0f, -5.0f).m, viewport, mirror, true).visible);

    // From below its back face shows: gone when back faces are culled, kept otherwise.
    const Matrix below = lookingVertically(-4.5f, -3.1f);
    EXPECT_FALSE(mirrorWindow(projection.m, below.m, viewport, mirror, true).visible);
    EXPECT_TRUE(mirrorWindow(projection.m, below.m, viewport, mirror, false).visible);

    // Across the near plane: drawn, without a scissor.
    const float closeEye[3] = {0.0f, -2.5f, 0.5f}, closeTarget[3] = {0.0f, -3.1f, -0.9f}, up[3] = {0.0f, 1.0f, 0.0f};
    const MirrorWindow near = mirrorWindow(projection.m, lookAt(closeEye, closeTarget, up).m, viewport, mirror, true);
    EXPECT_TRUE(near.visible);
    EXPECT_FALSE(near.scissor);
}
}  // namespace
