// The matching rule on small hand-made pyramids and on the real one.
#include "game/pyramid.h"
#include "logic/game_checks.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace {
using Wavorin::PyramidBubble;

// Drives dropOnPyramid, countGroup and recountStandingLevels directly and checks the bubble list
// they leave behind. Drops are given in scene coordinates and results in pyramid coordinates:
// scene x less 5 is pyramid x, while z is the same in both. A drop outside the footprint returns
// -1, -1, -1. An accepted one appends a bubble at the back of the list, placed in an emptied slot
// or one spacing above its column, and a large enough group of its colour is then emptied. Removal
// sets colour 0 and erases nothing, so the tests can address entries by index before and after a
// drop.
PyramidBubble bubbleAt(int colour, float x, float y, float z) { return PyramidBubble{colour, x, y, z, false}; }

// Replaces the bubbles the constructor made. The list is assigned directly, so standingLevels
// still describes the constructed pyramid until a drop or an explicit recountStandingLevels brings
// it up to date.
Pyramid handMade(std::vector<PyramidBubble> bubbles)
{
    Pyramid pyramid{Pyramid::WithoutMeshes{}};
    pyramid.bubbles = std::move(bubbles);
    return pyramid;
}

void expectCentre(const std::array<float, 3>& centre, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(centre[0], x);
    EXPECT_FLOAT_EQ(centre[1], y);
    EXPECT_FLOAT_EQ(centre[2], z);
}

// The group search works through groupCount and the visited marks. Both have to be back at rest
// after a miss, a plain placement and a removal alike, or the next search would start from stale
// state.
void expectQuiet(const Pyramid& pyramid)
{
    EXPECT_EQ(pyramid.groupCount, 0);
    for (const PyramidBubble& bubble : pyramid.bubbles) EXPECT_FALSE(bubble.visited);
}

struct SceneDrop {
    float x, y, z;
};

TEST(Matching, DropsOutsideTheFootprintMissAndChangeNothing)
{
    // Bottom-level centres run from 0 to 9 in pyramid x and z. Scene x 4.4 is pyramid -0.6 and
    // 14.6 is 9.6, both more than half a spacing beyond the rim. The last entry sits at exactly
    // -0.5, so the lower x edge itself counts as outside.
    const SceneDrop misses[] = {
        {4.4f, 1.0f, 4.0f}, {14.6f, 1.0f, 4.0f}, {9.0f, 1.0f, -0.6f}, {9.0f, 1.0f, 9.6f},
        {-2.0f, 0.0f, 0.0f}, {30.0f, 0.0f, 30.0f}, {4.5f, 0.0f, 0.0f},
    };
    for (const SceneDrop& drop : misses) {
        SCOPED_TRACE(::testing::Message() << drop.x << ", " << drop.z);
        Pyramid pyramid{Pyramid::WithoutMeshes{}};
        // The comparison needs a snapshot of this very pyramid, taken before the drop, because the
        // starting colours are not fixed by the test.
        const std::vector<int> before = coloursOf(pyramid);
        expectCentre(pyramid.dropOnPyramid(drop.x, drop.y, drop.z, 1), -1.0f, -1.0f, -1.0f);
        EXPECT_EQ(coloursOf(pyramid), before);
        expectQuiet(pyramid);
    }
}

// A colour the pyramid does not use near the drop, so nothing is removed.
constexpr int colourOfNoNeighbour = 7;

struct TopDrop {
    SceneDrop drop;
    float x, y, z;  // pyramid centre of the placed bubble
};

TEST(Matching, DropsOnTheRealPyramidGoOnTopOfTheirColumn)
{
    // A column is found by nearness, not by an exact match. The first drop is at pyramid x 0.3, z
    // 0.2, within half a spacing of both entry 0 at height 0 and entry 100 at 0.5, 0.5, 0.5. The
    // higher one carries the new bubble, which takes its x and z and sits at 0.5 + 1 = 1.5.
    const TopDrop drops[] = {
        {{5.3f, 0.0f, 0.2f}, 0.5f, 1.5f, 0.5f},   // column of entries 0 and 100
        {{14.2f, 3.0f, 9.2f}, 9.0f, 1.0f, 9.0f},  // rim: only a bottom-level bubble below
        {{9.5f, 9.0f, 4.5f}, 4.5f, 5.5f, 4.5f},   // the apex
        {{4.6f, 0.0f, -0.4f}, 0.0f, 1.0f, 0.0f},  // the corner, just inside
    };
    for (const TopDrop& top : drops) {
        SCOPED_TRACE(::testing::Message() << top.drop.x << ", " << top.drop.z);
        Pyramid pyramid{Pyramid::WithoutMeshes{}};
        expectCentre(pyramid.dropOnPyramid(top.drop.x, top.drop.y, top.drop.z, colourOfNoNeighbour), top.x, top.y,
                     top.z);
        // The ten square levels hold 100 + 81 + 64 + 49 + 36 + 25 + 16 + 9 + 4 + 1 = 385 bubbles,
        // and the placed one makes 386.
        ASSERT_EQ(pyramid.bubbles.size(), 386u);
        EXPECT_EQ(pyramid.bubbles.back().colour, colourOfNoNeighbour);
        EXPECT_FLOAT_EQ(pyramid.bubbles.back().y, top.y);
        EXPECT_EQ(pyramid.countLiveBubbles(), 386);
        expectQuiet(pyramid);
    }
}

// liveAfter includes the dropped bubble when it stays.
struct GroupCase {
    const char* name;
    std::vector<PyramidBubble> bubbles;
    SceneDrop drop;
    int colour;
    int liveAfter;
};

// A drop at scene (5, y, 0) falls into the column at pyramid x 0, z 0.
TEST(Matching, GroupsAreRemovedFromThreeInAFilledHoleAndFromTwoOnTop)
{
    // On top, two of a colour are enough to go; in a filled hole it takes three. In the first case
    // the new bubble lands at 0, 1, 0 and joins the run at x 0, 1 and 2, but colour 2 at x 3 cuts
    // off the one at x 4: 6 bubbles less 4 leaves 2. In the last case the hole is 2 below the
    // drop, so the bubble lands at height 1.5 and its pair goes, leaving 1. Had it filled the
    // hole, the pair would have stayed and 3 would be live.
    const GroupCase cases[] = {
        {"on top of its own colour: the whole connected run goes",
         {bubbleAt(1, 0, 0, 0), bubbleAt(1, 1, 0, 0), bubbleAt(1, 2, 0, 0), bubbleAt(2, 3, 0, 0), bubbleAt(1, 4, 0, 0)},
         {5.0f, 3.0f, 0.0f}, 1, 2},
        {"on top of another colour: nothing goes",
         {bubbleAt(2, 0, 0, 0), bubbleAt(1, 1, 0, 0), bubbleAt(3, 2, 0, 0)}, {5.0f, 3.0f, 0.0f}, 1, 4},
        {"on top, a pair with its own colour is enough",
         {bubbleAt(4, 0, 0, 0), bubbleAt(5, 1, 0, 0)}, {5.0f, 3.0f, 0.0f}, 4, 1},
        {"on top, diagonal neighbours do not touch",
         {bubbleAt(2, 0, 0, 0), bubbleAt(1, 1, 1, 1)}, {5.0f, 3.0f, 0.0f}, 1, 3},
        {"hole beside one bubble of its colour: kept",
         {bubbleAt(0, 0, 0, 0), bubbleAt(3, 1, 0, 0), bubbleAt(2, 2, 0, 0)}, {5.0f, 0.2f, 0.0f}, 3, 3},
        {"hole with two touching it: all three go",
         {bubbleAt(0, 0, 0, 0), bubbleAt(3, 1, 0, 0), bubbleAt(3, 0, 0, 1), bubbleAt(2, 5, 0, 5)},
         {5.0f, 0.2f, 0.0f}, 3, 1},
        {"hole with a chain of two: all three go",
         {bubbleAt(0, 0, 0, 0), bubbleAt(3, 1, 0, 0), bubbleAt(3, 2, 0, 0), bubbleAt(2, 5, 0, 5)},
         {5.0f, 0.2f, 0.0f}, 3, 1},
        {"hole farther than one spacing below the drop: goes on top instead",
         {bubbleAt(0, 0, 0, 0), bubbleAt(3, 0, 0.5f, 0), bubbleAt(2, 5, 0, 5)}, {5.0f, 2.0f, 0.0f}, 3, 1},
    };
    for (const GroupCase& groupCase : cases) {
        SCOPED_TRACE(groupCase.name);
        Pyramid pyramid = handMade(groupCase.bubbles);
        const std::size_t sizeBefore = pyramid.bubbles.size();
        const std::array<float, 3> placed =
            pyramid.dropOnPyramid(groupCase.drop.x, groupCase.drop.y, groupCase.drop.z, groupCase.colour);
        EXPECT_NE(placed[0], -1.0f);
        // The list grows by one even when the new bubble is removed in the same drop, since its
        // entry stays with colour 0.
        EXPECT_EQ(pyramid.bubbles.size(), sizeBefore + 1);
        EXPECT_EQ(pyramid.countLiveBubbles(), groupCase.liveAfter);
        EXPECT_FALSE(pyramid.cleared);
        expectQuiet(pyramid);
    }
}

TEST(Matching, AFilledHoleTakesTheHolesCentreAndLeavesTheEmptyEntry)
{
    // The hole lies between two live bubbles of the same column. The drop at height 0.4 is within
    // reach of it, so it wins over the place on top at height 2.
    Pyramid pyramid = handMade({bubbleAt(2, 0, 0, 0), bubbleAt(0, 0, 0.5f, 0), bubbleAt(2, 0, 1, 0)});
    expectCentre(pyramid.dropOnPyramid(5.1f, 0.4f, 0.1f, 3), 0.0f, 0.5f, 0.0f);
    ASSERT_EQ(pyramid.bubbles.size(), 4u);
    // The old entry keeps colour 0 and the new bubble gets its own entry at the same centre, so
    // one position can appear twice in the list.
    EXPECT_EQ(pyramid.bubbles[1].colour, 0);
    EXPECT_EQ(pyramid.bubbles[3].colour, 3);
}

TEST(Matching, ASlotFilledAgainIsNoLongerAHole)
{
    // The far bubble of colour 2 keeps the pyramid from being empty and touches neither drop. The
    // two drops differ in colour, so they form no pair and three bubbles are live at the end.
    Pyramid pyramid = handMade({bubbleAt(0, 0, 0, 0), bubbleAt(2, 5, 0, 5)});
    expectCentre(pyramid.dropOnPyramid(5.0f, 0.0f, 0.0f, 3), 0.0f, 0.0f, 0.0f);
    // The slot holds the bubble just dropped: the next one goes on top, not into the same place.
    expectCentre(pyramid.dropOnPyramid(5.0f, 0.0f, 0.0f, 4), 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(pyramid.countLiveBubbles(), 3);
}

TEST(Matching, RemovedBubblesKeepTheirPlaceAndTheListOnlyGrows)
{
    Pyramid pyramid{Pyramid::WithoutMeshes{}};
    const std::vector<PyramidBubble> before = pyramid.bubbles;
    // The fourth drop is at pyramid x -2 and misses, which leaves four accepted. The apex column
    // is hit twice, so the second of those drops meets whatever the first left there.
    const SceneDrop drops[] = {
        {5.3f, 0.0f, 0.2f}, {9.5f, 9.0f, 4.5f}, {14.2f, 0.0f, 9.2f}, {3.0f, 0.0f, 3.0f}, {9.5f, 9.0f, 4.5f},
    };
    std::size_t accepted = 0;
    int colour = 1;
    for (const SceneDrop& drop : drops) {
        if (pyramid.dropOnPyramid(drop.x, drop.y, drop.z, colour)[0] != -1.0f) ++accepted;
        // Cycles through colours 1 to 6. Whether a drop removes anything depends on the starting
        // colours, so the checks below hold either way.
        colour = colour % 6 + 1;
        EXPECT_EQ(pyramid.bubbles.size(), 385 + accepted);
    }
    EXPECT_EQ(accepted, 4u);
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_FLOAT_EQ(pyramid.bubbles[i].x, before[i].x);
        EXPECT_FLOAT_EQ(pyramid.bubbles[i].y, before[i].y);
        EXPECT_FLOAT_EQ(pyramid.bubbles[i].z, before[i].z);
        // A starting bubble may be emptied but is never recoloured or moved.
        EXPECT_TRUE(pyramid.bubbles[i].colour == before[i].colour || pyramid.bubbles[i].colour == 0);
    }
}

TEST(Matching, ApexOfItsOwnColourGoesWithTheNewBubbleAndLowersTheStandingLevels)
{
    Pyramid pyramid{Pyramid::WithoutMeshes{}};
    // Takes colour 1 out of the whole pyramid so that the apex, given it below, is the sole match.
    // The group is then exactly the apex and the new bubble: 386 - 2 = 384 live, and nine levels
    // stand.
    for (PyramidBubble& bubble : pyramid.bubbles)
        if (bubble.colour == 1) bubble.colour = 2;
    pyramid.bubbles[384].colour = 1;
    expectCentre(pyramid.dropOnPyramid(9.5f, 6.0f, 4.5f, 1), 4.5f, 5.5f, 4.5f);
    EXPECT_EQ(pyramid.bubbles[384].colour, 0);
    EXPECT_EQ(pyramid.bubbles.back().colour, 0);
    EXPECT_EQ(pyramid.countLiveBubbles(), 384);
    EXPECT_EQ(pyramid.standingLevels, 9);
    EXPECT_FALSE(pyramid.cleared);
}

TEST(Matching, TheLastRemovalOnTopClearsThePyramid)
{
    // The drop lands at 0, 1, 0 and its group takes in both bubbles. With nothing live left, the
    // same call has to set cleared, start the end sequence and bring standingLevels to 0.
    Pyramid pyramid = handMade({bubbleAt(5, 0, 0, 0), bubbleAt(5, 1, 0, 0)});
    pyramid.dropOnPyramid(5.0f, 2.0f, 0.0f, 5);
    EXPECT_EQ(pyramid.countLiveBubbles(), 0);
    EXPECT_TRUE(pyramid.cleared);
    EXPECT_TRUE(pyramid.endSequence);
    EXPECT_EQ(pyramid.standingLevels, 0);
}

TEST(Matching, TheLastRemovalThroughAHoleAlsoEndsTheGame)
{
    // The filled hole at the origin touches the bubble at x 1, which touches the one at x 2. That
    // makes the three a hole needs, and the clearing has to follow on this path just as it does
    // for a drop on top.
    Pyramid pyramid = handMade({bubbleAt(0, 0, 0, 0), bubbleAt(5, 1, 0, 0), bubbleAt(5, 2, 0, 0)});
    pyramid.dropOnPyramid(5.0f, 0.0f, 0.0f, 5);
    EXPECT_EQ(pyramid.countLiveBubbles(), 0);
    EXPECT_TRUE(pyramid.cleared);
    EXPECT_TRUE(pyramid.endSequence);
    EXPECT_EQ(pyramid.standingLevels, 0);
}

TEST(Matching, ARemovalThroughAHoleRecountsTheStandingLevels)
{
    // The apex level's only bubble goes with a filled hole's group of three; a bubble of the same
    // colour at level 4's height, touching none of them, stays and keeps five levels standing.
    Pyramid pyramid = handMade({bubbleAt(4, 0, 0, 0), bubbleAt(0, 0, 4.5f, 0), bubbleAt(2, 0.5f, 4, 0.5f),
                                bubbleAt(2, 1, 4.5f, 0), bubbleAt(2, 3, 2, 3)});
    // The hand-made list was assigned without a recount. The highest live bubble is at 4.5, which
    // is level 9, so ten levels stand before the drop.
    pyramid.recountStandingLevels();
    ASSERT_EQ(pyramid.standingLevels, 10);
    // The filled hole touches the bubble at 0.5, 4, 0.5, about 0.87 away, and the one at 1, 4.5,
    // 0, exactly 1 away. What remains reaches height 2, which is level 4, so five levels stand.
    expectCentre(pyramid.dropOnPyramid(5.0f, 4.5f, 0.0f, 2), 0.0f, 4.5f, 0.0f);
    EXPECT_EQ(pyramid.bubbles[2].colour, 0);
    EXPECT_EQ(pyramid.bubbles[3].colour, 0);
    EXPECT_EQ(pyramid.bubbles.back().colour, 0);
    EXPECT_EQ(pyramid.bubbles[4].colour, 2);
    EXPECT_EQ(pyramid.standingLevels, 5);
    EXPECT_FALSE(pyramid.cleared);

    // Second round on the same pyramid: the level 4 bubble is emptied by hand and a new hole is
    // set up at x 3 with a chain of two beside it. Scene x 8 drops into that hole, and the recount
    // falls to the single bottom level.
    pyramid.bubbles[4].colour = 0;
    pyramid.bubbles.push_back(bubbleAt(0, 3, 0, 0));
    pyramid.bubbles.push_back(bubbleAt(3, 4, 0, 0));
    pyramid.bubbles.push_back(bubbleAt(3, 4, 1, 0));
    pyramid.dropOnPyramid(8.0f, 0.0f, 0.0f, 3);
    EXPECT_EQ(pyramid.countLiveBubbles(), 1);  // the bubble at the origin
    EXPECT_EQ(pyramid.standingLevels, 1);
}

TEST(Matching, APlacementThatRemovesNothingAlsoRecountsTheStandingLevels)
{
    struct Case {
        const char* name;
        SceneDrop drop;
        std::array<float, 3> placed;
        int expected;
    };
    // Levels 6 to 9 emptied: six levels stand. Every live bubble has colour 1, the drops colour 2.
    const Case cases[] = {
        {"on top of level 5, at level 7's height", {7.5f, 0.0f, 2.5f}, {2.5f, 3.5f, 2.5f}, 8},
        {"into a level 7 hole", {10.5f, 3.4f, 5.5f}, {5.5f, 3.5f, 5.5f}, 8},
        {"into the apex's hole", {9.5f, 5.0f, 4.5f}, {4.5f, 4.5f, 4.5f}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pyramid pyramid{Pyramid::WithoutMeshes{}};
        // Level 6 starts at height 3, so this empties levels 6 to 9. One colour for the rest means
        // the drop's colour 2 matches nothing and the new bubble stays.
        for (PyramidBubble& bubble : pyramid.bubbles) bubble.colour = bubble.y >= 3.0f ? 0 : 1;
        pyramid.recountStandingLevels();
        ASSERT_EQ(pyramid.standingLevels, 6);
        const std::array<float, 3> placed = pyramid.dropOnPyramid(c.drop.x, c.drop.y, c.drop.z, 2);
        expectCentre(placed, c.placed[0], c.placed[1], c.placed[2]);
        EXPECT_EQ(pyramid.bubbles.back().colour, 2);
        EXPECT_EQ(pyramid.standingLevels, c.expected);
    }
}

struct CountCase {
    const char* name;
    std::vector<PyramidBubble> bubbles;  // the last one is the bubble just placed
    int expected;
};

TEST(Matching, CountGroupCountsTheNewBubblesGroupUpToThree)
{
    // Touching means a distance of at most one spacing: 0.5, 0.5, 0.5 is about 0.87 away and
    // counts, while 1, 0, 1 is about 1.41 away and does not. The run of five still gives 3, since
    // the rule needs no more than "three or more".
    const CountCase cases[] = {
        {"lonely", {bubbleAt(2, 1, 0, 0), bubbleAt(1, 0, 0, 0)}, 1},
        {"pair", {bubbleAt(1, 1, 0, 0), bubbleAt(1, 0, 0, 0)}, 2},
        {"pair across levels", {bubbleAt(1, 0.5f, 0.5f, 0.5f), bubbleAt(1, 0, 0, 0)}, 2},
        {"chain of three", {bubbleAt(1, 2, 0, 0), bubbleAt(1, 1, 0, 0), bubbleAt(1, 0, 0, 0)}, 3},
        {"run of five",
         {bubbleAt(1, 4, 0, 0), bubbleAt(1, 3, 0, 0), bubbleAt(1, 2, 0, 0), bubbleAt(1, 1, 0, 0), bubbleAt(1, 0, 0, 0)},
         3},
        {"own colour only diagonally", {bubbleAt(1, 1, 0, 1), bubbleAt(1, 0, 0, 0)}, 1},
        {"emptied neighbour", {bubbleAt(0, 1, 0, 0), bubbleAt(1, 0, 0, 0)}, 1},
    };
    for (const CountCase& countCase : cases) {
        SCOPED_TRACE(countCase.name);
        Pyramid pyramid = handMade(countCase.bubbles);
        // The reference points into the list, so it holds only while nothing is appended. The
        // placed bubble has to be in the list already, as it is counted itself.
        const PyramidBubble& placed = pyramid.bubbles.back();
        pyramid.countGroup(placed.x, placed.y, placed.z, placed.colour);
        EXPECT_EQ(pyramid.groupCount, countCase.expected);
    }
}

struct RecountCase {
    const char* name;
    std::vector<std::pair<std::size_t, std::size_t>> emptied;  // index ranges [first, last)
    std::vector<PyramidBubble> added;
    int expected;
};

TEST(Matching, ALevelStandsWhileItOrAnyLevelAboveItHoldsALiveBubble)
{
    // Index ranges follow the level sizes: level 4 begins at 294, level 5 covers 330 to 354, level
    // 6 begins at 355 and the apex is 384. The count is the highest live level plus one, so level
    // 6 alone gives 7 and height 2.5 gives 6. Height 5.5 would give 12 but is held at 10, and an
    // entry of colour 0 does not count at any height.
    const RecountCase cases[] = {
        {"whole pyramid", {}, {}, 10},
        {"apex gone", {{384, 385}}, {}, 9},
        {"level 5 emptied first: the levels above still stand on it", {{330, 355}}, {}, 10},
        {"level 5 and the apex emptied", {{330, 355}, {384, 385}}, {}, 9},
        {"bottom level emptied first", {{0, 100}}, {}, 10},
        {"levels 4 and up emptied", {{294, 385}}, {}, 4},
        {"only one bottom bubble left", {{1, 385}}, {}, 1},
        {"only a level 6 bubble left", {{0, 355}, {356, 385}}, {}, 7},
        // Heights count, not origin: a bubble placed on top counts for the height it sits at.
        {"a placed bubble at level 5's height", {{294, 385}}, {bubbleAt(3, 2.5f, 2.5f, 2.5f)}, 6},
        {"a bubble above the apex stands everything", {{0, 385}}, {bubbleAt(3, 4.5f, 5.5f, 4.5f)}, 10},
        {"nothing live", {{0, 385}}, {bubbleAt(0, 4.5f, 5.5f, 4.5f)}, 0},
    };
    for (const RecountCase& c : cases) {
        SCOPED_TRACE(c.name);
        Pyramid pyramid{Pyramid::WithoutMeshes{}};
        for (const auto& [first, last] : c.emptied)
            for (std::size_t i = first; i < last; ++i) pyramid.bubbles[i].colour = 0;
        for (const PyramidBubble& bubble : c.added) pyramid.bubbles.push_back(bubble);
        // Colours and entries were changed directly here, so the count is stale until this call.
        pyramid.recountStandingLevels();
        EXPECT_EQ(pyramid.standingLevels, c.expected);
    }
}
}  // namespace
