// The end of the game step by step: the trapdoor opening and the freed fish rising, swimming, wandering.
#include "game/pyramid.h"
#include "game/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

namespace {
// Lies outside the range of the slab's coordinates, which stay within -8 to 8, so an untouched
// float can't be mistaken for a written one.
constexpr float unopened = 99.0f;

// A door mesh with two vertices more than the slab, so writes past the six corners would show.
Pyramid withDoorMesh()
{
    Pyramid pyramid{Pyramid::WithoutMeshes{}};
    pyramid.trapdoorMesh.vertices.assign(24, unopened);
    return pyramid;
}

void expectCorner(const Pyramid& pyramid, int corner, float x, float y, float z)
{
    SCOPED_TRACE(corner);
    // Corners count from 1 and take three floats each: corner 6 starts at float 15 and ends at 17,
    // leaving 18 to 23 for the overrun check.
    const std::size_t first = static_cast<std::size_t>(corner - 1) * 3;
    EXPECT_NEAR(pyramid.trapdoorMesh.vertices[first], x, 1e-5);
    EXPECT_NEAR(pyramid.trapdoorMesh.vertices[first + 1], y, 1e-5);
    EXPECT_NEAR(pyramid.trapdoorMesh.vertices[first + 2], z, 1e-5);
}

TEST(EndSequence, EachTrapdoorStepWritesTheSlabAtTheCurrentAngle)
{
    for (const int angle : {0, 1, 30, 45, 89, 90}) {
        SCOPED_TRACE(angle);
        Pyramid pyramid = withDoorMesh();
        pyramid.trapdoorAngle = angle;
        pyramid.stepTrapdoor();
        // The step writes the slab for the angle it finds and then advances it, so the corners
        // below use the old angle.
        EXPECT_EQ(pyramid.trapdoorAngle, angle + 1);
        const double theta = angle * 3.14159265 / 180.0;
        const float c = static_cast<float>(std::cos(theta));
        const float s = static_cast<float>(std::sin(theta));
        // The slab turns about the x axis. Corners 3 and 4 are the free edge, 7 units from the
        // axis; 1 and 2 are the same edge shifted by the unit thickness (-c, -s), and 5 and 6 are
        // the hinge edge with that shift. At 0 degrees corner 3 is (0, 0, -7), at 90 it is (0, 7,
        // 0).
        expectCorner(pyramid, 1, 0, 7 * s - c, -7 * c - s);
        expectCorner(pyramid, 2, 8, 7 * s - c, -7 * c - s);
        expectCorner(pyramid, 3, 0, 7 * s, -7 * c);
        expectCorner(pyramid, 4, 8, 7 * s, -7 * c);
        expectCorner(pyramid, 5, 0, -c, -s);
        expectCorner(pyramid, 6, 8, -c, -s);
        for (std::size_t i = 18; i < 24; ++i) EXPECT_EQ(pyramid.trapdoorMesh.vertices[i], unopened);
    }
}

TEST(EndSequence, NinetyOneStepsStandTheDoorUpright)
{
    Pyramid pyramid = withDoorMesh();
    int steps = 0;
    // Angles 0 to 90 inclusive make 91 steps; the last one writes the upright door and leaves the
    // angle at 91.
    while (pyramid.trapdoorAngle <= 90) {
        pyramid.stepTrapdoor();
        ++steps;
    }
    EXPECT_EQ(steps, 91);
    expectCorner(pyramid, 3, 0, 7, 0);
    expectCorner(pyramid, 4, 8, 7, 0);
    expectCorner(pyramid, 5, 0, 0, -1);
    expectCorner(pyramid, 2, 8, 7, -1);
}

TEST(EndSequence, ADoorMeshTooSmallForTheSlabIsLeftAloneButTheAngleStillAdvances)
{
    Pyramid pyramid{Pyramid::WithoutMeshes{}};
    // Nine floats are three vertices, half of what the six corners need.
    pyramid.trapdoorMesh.vertices.assign(9, unopened);
    pyramid.stepTrapdoor();
    EXPECT_EQ(pyramid.trapdoorAngle, 1);
    for (const float value : pyramid.trapdoorMesh.vertices) EXPECT_EQ(value, unopened);
}

TEST(EndSequence, TheFishRisesInThirtyOneStepsThenSwimsOffInThreeHundredFifty)
{
    Pyramid pyramid{Pyramid::WithoutMeshes{}};
    int rise = 0;
    while (pyramid.fishY <= -1.0) {
        pyramid.stepCagedFish();
        ++rise;
        // Turns a fish that stops moving into a failure instead of an endless loop.
        ASSERT_LT(rise, 1000);
    }
    EXPECT_EQ(rise, 31);
    EXPECT_NEAR(pyramid.fishY, -0.95, 1e-9);
    EXPECT_DOUBLE_EQ(pyramid.fishZ, 4.0);

    int swim = 0;
    // The fish ends within 1e-9 of -3.0 and yet below it, so the count of 350 hangs on how the
    // steps' rounding adds up. Both y and z change by 7 on the way, 0.02 a step on average.
    while (!(pyramid.fishZ < -3.0)) {
        pyramid.stepCagedFish();
        ++swim;
        ASSERT_LT(swim, 1000);
    }
    EXPECT_EQ(swim, 350);
    EXPECT_NEAR(pyramid.fishY, 6.05, 1e-9);
    EXPECT_NEAR(pyramid.fishZ, -3.0, 1e-9);
    EXPECT_DOUBLE_EQ(pyramid.fishX, 9.0);
    EXPECT_DOUBLE_EQ(pyramid.fishSpin, 0.0);
}

TEST(EndSequence, AWanderStepDriftsByHundredthsAndTurnsByFifthsOfTheClockSeededDraws)
{
    for (;;) {
        Pyramid pyramid{Pyramid::WithoutMeshes{}};
        // Puts the fish past the end of the swim, above -1.0 and beyond z = -3.0, so that the next
        // step is a wandering one.
        pyramid.fishY = 6.05;
        pyramid.fishZ = -3.01;
        const std::time_t before = std::time(nullptr);
        pyramid.stepCagedFish();
        if (std::time(nullptr) != before) continue;  // straddled a second: try again

        // Replays the generator from the same second. The draws must be taken in this order, x, z,
        // then turn, to match the step's own.
        seedRandom(static_cast<unsigned>(before));
        const int driftX = drawRandom() % 9 - 4;
        const int driftZ = drawRandom() % 9 - 4;
        const int turn = drawRandom() % 9 - 4;
        // With three zero draws a step that did nothing would pass as well, so the loop runs on
        // until the clock gives another seed.
        if (driftX == 0 && driftZ == 0 && turn == 0) continue;  // this second's draws do not move it

        EXPECT_DOUBLE_EQ(pyramid.fishX, 9.0 + driftX / 100.0);
        EXPECT_DOUBLE_EQ(pyramid.fishZ, -3.01 + driftZ / 100.0);
        EXPECT_DOUBLE_EQ(pyramid.fishSpin, turn / 5.0);
        EXPECT_DOUBLE_EQ(pyramid.fishY, 6.05);
        return;
    }
}
}  // namespace
