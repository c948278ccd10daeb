// Frustum planes from the projection and modelview matrices, and the bounding-sphere test.
#include "render/drawing_state.h"
#include "render/frustum.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
using Matrix = float[16];

// Column-major, as gluPerspective builds it.
void perspective(float fovyDegrees, float aspect, float nearZ, float farZ, Matrix out)
{
    // Half the field of view in radians: degrees times pi over 360. A 90-degree view gives f = 1,
    // a 60-degree one about 1.732.
    const float f = 1.0f / std::tan(fovyDegrees * 3.14159265f / 360.0f);
    for (int i = 0; i < 16; ++i) out[i] = 0.0f;
    out[0] = f / aspect;
    out[5] = f;
    out[10] = (farZ + nearZ) / (nearZ - farZ);
    // Makes clip w equal to minus the eye-space z, so points in front of the eye, at negative z,
    // get a positive w. out[15] has to stay 0 for this, as the loop left it.
    out[11] = -1.0f;
    out[14] = 2.0f * farZ * nearZ / (nearZ - farZ);
}

void expectPlane(const float* actual, const float (&expected)[4], float tolerance, const char* what)
{
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(actual[j], expected[j], tolerance) << what << " component " << j;
}

// Order of the planes in FrustumPlanes: right, left, bottom, top, far, near. The other tests here
// rely on the same order.
constexpr int farPlane = 4;
constexpr int nearPlane = 5;

TEST(FrustumPlanes, NearAndFarPlanesOfAPerspectiveView)
{
    struct Case {
        const char* what;
        float nearZ, farZ;
        Matrix modelview;
        float expectedNear[4];
        float expectedFar[4];
    };
    // A plane (a, b, c, d) gives ax + by + cz + d, positive on the inner side. With the eye at z =
    // 10 and near at 1, the near plane is -z + 9, which is zero at z = 9; the far plane z + 90 is
    // zero at z = -90.
    const Case cases[] = {
        {"identity view, 1 to 100", 1.0f, 100.0f, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
         {0, 0, -1, -1}, {0, 0, 1, 100}},
        {"identity view, 0.5 to 20", 0.5f, 20.0f, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
         {0, 0, -1, -0.5f}, {0, 0, 1, 20}},
        // The view moved back to z = 10: the planes come out in world coordinates.
        {"eye at z = 10", 1.0f, 100.0f, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -10, 1},
         {0, 0, -1, 9}, {0, 0, 1, 90}},
        // Turned 90 degrees about y: the view looks along +x.
        {"looking along +x", 1.0f, 100.0f, {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1},
         {1, 0, 0, -1}, {-1, 0, 0, 100}},
    };
    for (const Case& c : cases) {
        Matrix projection;
        perspective(60.0f, 4.0f / 3.0f, c.nearZ, c.farZ, projection);
        FrustumPlanes planes{};
        computeFrustumPlanes(projection, c.modelview, planes);
        // The tolerance grows with the far distance, 0.01 for 100 and 0.002 for 20, since the
        // plane's last component is itself a distance of that size.
        expectPlane(planes.plane[nearPlane], c.expectedNear, 1e-4f * c.farZ, c.what);
        expectPlane(planes.plane[farPlane], c.expectedFar, 1e-4f * c.farZ, c.what);
        // Normals of length 1 make a plane's value at a point a true distance, which can then be
        // compared with a sphere's radius.
        for (const float* plane : planes.plane)
            EXPECT_NEAR(std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]), 1.0f, 1e-5)
                << c.what;
    }
}

TEST(FrustumPlanes, SidePlanesFaceInwards)
{
    Matrix projection;
    perspective(90.0f, 1.0f, 1.0f, 100.0f, projection);
    const Matrix identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    FrustumPlanes planes{};
    computeFrustumPlanes(projection, identity, planes);
    // With f = 1 the right plane is (-1, 0, -1, 0) before scaling; dividing by its length, the
    // root of 2, gives -0.7071 twice. The last component is 0 because the side planes pass through
    // the eye at the origin.
    const float half = std::sqrt(0.5f);
    // Right, left, bottom, top of a 90-degree square view: 45 degrees from the view axis each.
    const float expected[4][4] = {
        {-half, 0, -half, 0}, {half, 0, -half, 0}, {0, half, -half, 0}, {0, -half, -half, 0}};
    const char* names[4] = {"right", "left", "bottom", "top"};
    for (int i = 0; i < 4; ++i) expectPlane(planes.plane[i], expected[i], 1e-5f, names[i]);
}

TEST(FrustumPlanes, DegenerateMatricesGivePlanesThatCullNothing)
{
    // Zero matrices give normals of length 0, and dividing by that length would give NaN, which
    // fails the comparison with 0 below. With all-zero planes each distance is 0, not beyond minus
    // the radius, so the sphere is kept.
    const Matrix zero = {};
    computeFrustumPlanes(zero, zero, drawing.frustumPlanes);
    for (const float* plane : drawing.frustumPlanes.plane)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(plane[j], 0.0f);
    EXPECT_FALSE(sphereOutsideFrustum(1000.0f, -1000.0f, 5.0f, 1.0f));
}

class SphereTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // sphereOutsideFrustum reads its planes from the shared drawing state, so they are kept
        // here and put back after each test.
        saved = drawing.frustumPlanes;
        // The quarter space x <= 0, y <= 0 between z = -100 and z = 100: right and top planes
        // through the origin, the others far away.
        const float planes[6][4] = {{-1, 0, 0, 0},  {1, 0, 0, 100},  {0, 1, 0, 100},
                                    {0, -1, 0, 0}, {0, 0, -1, 100}, {0, 0, 1, 100}};
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 4; ++j) drawing.frustumPlanes.plane[i][j] = planes[i][j];
    }
    void TearDown() override { drawing.frustumPlanes = saved; }
    FrustumPlanes saved{};
};

TEST_F(SphereTest, OutsideWhenSomePlaneHasItWhollyBeyond)
{
    struct Case {
        const char* what;
        float x, y, z, r;
        bool outside;
    };
    // A sphere is outside once its centre's distance to some plane is minus r or less, so touching
    // counts: x = 2 with r = 2 is outside, x = 1.75 is not. At the corner (0.8, 0.8) the centre is
    // 1.13 from the frustum, more than r = 1, yet only 0.8 beyond each plane, so the sphere is
    // kept. The test may keep a sphere that cannot be seen.
    const Case cases[] = {
        {"well inside", -5, -5, 0, 1, false},
        {"touching the right plane from outside", 2, -5, 0, 2, true},
        {"crossing the right plane", 1.75f, -5, 0, 2, false},
        {"beyond the top plane", -5, 3, 0, 2, true},
        {"beyond the far plane", -5, -5, 102, 1, true},
        // Past the corner, more than r from the frustum, but reaching inside each plane on its own.
        {"beyond the corner, crossing both planes", 0.8f, 0.8f, 0, 1, false},
        {"wholly beyond the corner", 1, 1, 0, 1, true},
    };
    for (const Case& c : cases) EXPECT_EQ(sphereOutsideFrustum(c.x, c.y, c.z, c.r), c.outside) << c.what;
}

TEST(FrustumPlanesAtStart, AllZeroCullsNothing)
{
    // This test has no fixture, so it saves and restores the shared planes itself.
    const FrustumPlanes saved = drawing.frustumPlanes;
    drawing.frustumPlanes = FrustumPlanes{};
    EXPECT_FALSE(sphereOutsideFrustum(50.0f, 50.0f, 50.0f, 0.5f));
    drawing.frustumPlanes = saved;
}
}  // namespace
