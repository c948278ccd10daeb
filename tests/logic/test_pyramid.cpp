// The pyramid as built: its shape, its colours from the seed, and the whole-pyramid operations.
#include "game/pyramid.h"
#include "logic/game_checks.h"
#include "game/random.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {
// Builds pyramids without meshes and checks their layout, their colours and the operations that
// work on all bubbles at once. Colours come from the shared random generator, so the tests that
// compare them control the seed right before each build. Emptying a bubble sets its colour to 0
// and leaves its slot in the list, so the size stays 385 while the live count falls.
TEST(PyramidConstruction, FreshPyramidHoldsTenFullLevels)
{
    const Pyramid fresh{Pyramid::WithoutMeshes{}};
    // Square levels from 10 by 10 down to 1 by 1: 100 + 81 + 64 + 49 + 36 + 25 + 16 + 9 + 4 + 1 =
    // 385.
    ASSERT_EQ(fresh.bubbles.size(), 385u);
    EXPECT_EQ(fresh.countLiveBubbles(), 385);
    EXPECT_EQ(fresh.standingLevels, 10);
    EXPECT_FALSE(fresh.cleared);
    EXPECT_FALSE(fresh.endSequence);
    EXPECT_EQ(fresh.groupCount, 0);
    EXPECT_EQ(fresh.trapdoorAngle, 0);
    EXPECT_FLOAT_EQ(fresh.spacing, 1.0f);
    EXPECT_DOUBLE_EQ(fresh.fishX, 9.0);
    EXPECT_DOUBLE_EQ(fresh.fishY, -2.5);
    EXPECT_DOUBLE_EQ(fresh.fishZ, 4.0);
    EXPECT_DOUBLE_EQ(fresh.fishSpin, 0.0);
    for (const Wavorin::PyramidBubble& bubble : fresh.bubbles) {
        // Living colours run from 1 to 6; 0 is kept for an emptied slot.
        EXPECT_GE(bubble.colour, 1);
        EXPECT_LE(bubble.colour, 6);
        EXPECT_FALSE(bubble.visited);
    }
}

struct EntryPlace {
    std::size_t index;
    float x, y, z;
};

TEST(PyramidConstruction, EntriesStandWhereTheirLevelRowAndColumnPutThem)
{
    const Pyramid fresh{Pyramid::WithoutMeshes{}};
    // Within a level z advances first, then x: entry 1 is at z = 1 and entry 10 at x = 1. Each
    // level starts half a unit further in and up. Entry 383 is 380 + 3, the last of the 2 by 2
    // level that starts at (4, 4, 4), hence (5, 4, 5).
    const EntryPlace places[] = {
        {0, 0.0f, 0.0f, 0.0f},     {1, 0.0f, 0.0f, 1.0f},     {10, 1.0f, 0.0f, 0.0f},
        {99, 9.0f, 0.0f, 9.0f},    {100, 0.5f, 0.5f, 0.5f},   {180, 8.5f, 0.5f, 8.5f},
        {181, 1.0f, 1.0f, 1.0f},   {245, 1.5f, 1.5f, 1.5f},   {294, 2.0f, 2.0f, 2.0f},
        {330, 2.5f, 2.5f, 2.5f},   {355, 3.0f, 3.0f, 3.0f},   {371, 3.5f, 3.5f, 3.5f},
        {380, 4.0f, 4.0f, 4.0f},   {383, 5.0f, 4.0f, 5.0f},   {384, 4.5f, 4.5f, 4.5f},
    };
    for (const EntryPlace& place : places) {
        SCOPED_TRACE(place.index);
        const Wavorin::PyramidBubble& bubble = fresh.bubbles.at(place.index);
        EXPECT_FLOAT_EQ(bubble.x, place.x);
        EXPECT_FLOAT_EQ(bubble.y, place.y);
        EXPECT_FLOAT_EQ(bubble.z, place.z);
    }
}

TEST(PyramidConstruction, ColoursAreTheFirstDrawsAfterTheSeedInInsertionOrder)
{
    Pyramid built{Pyramid::WithoutMeshes{}};
    // The constructor has already filled the list; emptying it leaves only the bubbles of the
    // seeded build to compare.
    built.bubbles.clear();
    seedRandom(20261214u);
    built.buildBubbles();

    // The same seed replays the same sequence, so one draw per bubble must match in order. An
    // extra draw during the build would shift every later colour.
    seedRandom(20261214u);
    ASSERT_EQ(built.bubbles.size(), 385u);
    for (const Wavorin::PyramidBubble& bubble : built.bubbles) EXPECT_EQ(bubble.colour, drawRandom() % 6 + 1);
}

TEST(PyramidConstruction, TwoPyramidsBuiltInTheSameSecondHaveTheSameColours)
{
    for (;;) {
        const std::time_t before = std::time(nullptr);
        const Pyramid first{Pyramid::WithoutMeshes{}};
        const Pyramid second{Pyramid::WithoutMeshes{}};
        // The clock is read before the first build and after the second, so an unchanged second
        // covers both. The comparison runs only then.
        if (std::time(nullptr) != before) continue;  // straddled a second: try again
        EXPECT_EQ(coloursOf(first), coloursOf(second));
        return;
    }
}

TEST(PyramidConstruction, DifferentSeedsGiveDifferentColours)
{
    Pyramid first{Pyramid::WithoutMeshes{}};
    Pyramid second{Pyramid::WithoutMeshes{}};
    first.bubbles.clear();
    second.bubbles.clear();
    seedRandom(1u);
    first.buildBubbles();
    seedRandom(2u);
    second.buildBubbles();
    EXPECT_NE(coloursOf(first), coloursOf(second));
}

TEST(PyramidOperations, ClearPyramidEmptiesEverySlotAndStartsTheEnd)
{
    Pyramid pyramid{Pyramid::WithoutMeshes{}};
    pyramid.clearPyramid();
    EXPECT_EQ(pyramid.bubbles.size(), 385u);
    EXPECT_EQ(pyramid.countLiveBubbles(), 0);
    EXPECT_TRUE(pyramid.cleared);
    EXPECT_TRUE(pyramid.endSequence);
    // The top bubble keeps its place after clearing; only its life is gone.
    EXPECT_FLOAT_EQ(pyramid.bubbles[384].y, 4.5f);
}

TEST(PyramidOperations, CountLiveBubblesSkipsEmptiedSlots)
{
    Pyramid pyramid{Pyramid::WithoutMeshes{}};
    // The first and last slots are among the three, so a count that misses either end shows: 385 -
    // 3 = 382.
    pyramid.bubbles[0].colour = 0;
    pyramid.bubbles[200].colour = 0;
    pyramid.bubbles[384].colour = 0;
    EXPECT_EQ(pyramid.countLiveBubbles(), 382);
}

TEST(PyramidOperations, ClearVisitedMarksClearsEveryMark)
{
    Pyramid pyramid{Pyramid::WithoutMeshes{}};
    pyramid.bubbles[3].visited = true;
    pyramid.bubbles[384].visited = true;
    pyramid.clearVisitedMarks();
    for (const Wavorin::PyramidBubble& bubble : pyramid.bubbles) EXPECT_FALSE(bubble.visited);
}
}  // namespace
