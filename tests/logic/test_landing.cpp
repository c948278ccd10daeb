// The landing slot against real drops, and the burst of the group a drop clears.
#include "game/bubble.h"
#include "game/burst.h"
#include "game/landing.h"
#include "logic/game_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {
// The bursts a frame at nowMs still shows.
const std::vector<Burst>& burstsAt(float nowMs)
{
    // Finished bursts are dropped from the shared list before it is read, so a call with a later
    // time removes them for good, and times must be asked for in rising order. The result refers
    // to that list itself; copy a burst that has to outlive the next change.
    forgetFinishedBursts(nowMs);
    return runningBursts();
}
using Wavorin::PyramidBubble;

struct FishAt {
    const char* what;
    float x, y, z;  // scene coordinates of the carried bubble
};

// The trace of a failing landing check prints these as numbers in this order, so state 1 is
// withHoles and state 3 is onlyTheBottomLeft.
enum class State { fresh, withHoles, upperLevelsCleared, onlyTheBottomLeft };

Pyramid pyramidIn(State state)
{
    Pyramid pyramid{Pyramid::WithoutMeshes{}};
    for (std::size_t i = 0; i < pyramid.bubbles.size(); ++i) {
        PyramidBubble& bubble = pyramid.bubbles[i];
        // With holes, every seventh bubble from index 3 on goes: 3, 10, 17 and so forth. The other
        // two states empty by height, from y 2 upwards or everything above y 0.
        const bool empty = (state == State::withHoles && i % 7 == 3) ||
                           (state == State::upperLevelsCleared && bubble.y >= 2.0f) ||
                           (state == State::onlyTheBottomLeft && bubble.y > 0.0f);
        // An emptied bubble keeps its place in the list and only its colour becomes 0, so indices
        // still match those of the full pyramid.
        if (empty) bubble.colour = 0;
    }
    // The colours were changed directly rather than by a drop, so the level count is brought up to
    // date before the pyramid is used.
    pyramid.recountStandingLevels();
    return pyramid;
}

// Everything the rule reads or writes, to see that looking for the slot changes none of it.
struct RuleState {
    std::vector<int> colours;
    std::vector<bool> visited;
    std::size_t size;
    int groupCount, standingLevels;
    bool cleared, endSequence;
    bool operator==(const RuleState& other) const
    {
        return colours == other.colours && visited == other.visited && size == other.size &&
               groupCount == other.groupCount && standingLevels == other.standingLevels &&
               cleared == other.cleared && endSequence == other.endSequence;
    }
};

RuleState ruleStateOf(const Pyramid& pyramid)
{
    RuleState state{coloursOf(pyramid), {}, pyramid.bubbles.size(), pyramid.groupCount, pyramid.standingLevels,
                    pyramid.cleared, pyramid.endSequence};
    // The aggregate above leaves visited empty; it is filled here in bubble order, so equality
    // compares the flags bubble by bubble.
    for (const PyramidBubble& bubble : pyramid.bubbles) state.visited.push_back(bubble.visited);
    return state;
}

// The real drop serves as the reference: for each state, place and colour the slot is looked up
// first, then the same drop is made on a copy and the two results are compared.
TEST(LandingSlot, IsWhereTheDropGoesAndWhatItClears)
{
    const FishAt places[] = {
        {"over the front corner column", 5.3f, 1.0f, 0.2f},
        {"over the rim of the bottom level", 14.2f, 0.0f, 9.2f},
        {"over the apex, high up", 9.5f, 7.0f, 4.5f},
        {"over the middle, level with the third level", 9.1f, 1.2f, 4.3f},
        {"low over the side", 6.4f, 0.4f, 5.6f},
        {"where half-unit lines cross, a gap between the columns: a miss", 7.5f, 2.0f, 3.0f},
        {"just inside the footprint", 4.55f, 0.0f, 9.45f},
        {"just outside the footprint: a miss", 4.45f, 0.0f, 4.0f},
        {"far off the pyramid: a miss", -2.0f, 0.0f, 0.0f},
    };
    int landed = 0, clearing = 0, filledHoles = 0, missed = 0;
    for (State state : {State::fresh, State::withHoles, State::upperLevelsCleared, State::onlyTheBottomLeft}) {
        const Pyramid pyramid = pyramidIn(state);
        for (const FishAt& fish : places) {
            for (int colour = 1; colour <= bubbleColourCount; ++colour) {
                SCOPED_TRACE(std::string(fish.what) + ", state " + std::to_string(static_cast<int>(state)) +
                             ", colour " + std::to_string(colour));
                const RuleState before = ruleStateOf(pyramid);
                const LandingSlot slot = findLandingSlot(pyramid, fish.x, fish.y, fish.z, colour);
                EXPECT_TRUE(ruleStateOf(pyramid) == before) << "looking for the slot changed the pyramid";

                // The drop changes the pyramid it is made on, so each one gets its own copy and
                // the next case meets the same state again.
                Pyramid dropped = pyramid;
                const std::array<float, 3> placed = dropped.dropOnPyramid(fish.x, fish.y, fish.z, colour);
                // A refused drop is told by -1 in the first returned coordinate. The returned x is
                // in pyramid coordinates, which is why pyramidSceneX is added before it is
                // compared with the slot.
                const bool accepted = placed[0] != -1.0f;
                // If the two disagree on landing, the comparisons below mean nothing, so the whole
                // test stops here.
                ASSERT_EQ(slot.lands, accepted);
                if (!accepted) {
                    ++missed;
                    EXPECT_TRUE(slot.cleared.empty());
                    continue;
                }
                ++landed;
                EXPECT_EQ(slot.x, placed[0] + pyramidSceneX);
                EXPECT_EQ(slot.y, placed[1]);
                EXPECT_EQ(slot.z, placed[2]);
                // The slot is under the fish: in its column, the open unit square around it.
                EXPECT_LT(std::abs(slot.x - fish.x), 0.5f);
                // The bound is strict: a fish at x 4.55 is 0.45 from a column at 5.0 and may land
                // there, while one at 4.45 is 0.55 away and may not.
                EXPECT_LT(std::abs(slot.z - fish.z), 0.5f);
                // Collected by rising index, and vectors compare in order, so slot.cleared must be
                // sorted the same way. Only bubbles that stood before the drop are looked at; the
                // dropped one is checked on its own.
                std::vector<int> emptied;
                for (std::size_t i = 0; i < pyramid.bubbles.size(); ++i)
                    if (pyramid.bubbles[i].colour > 0 && dropped.bubbles[i].colour == 0) emptied.push_back(static_cast<int>(i));
                EXPECT_EQ(slot.cleared, emptied);
                // The dropped bubble is read from the end of the list, also when it fills a hole,
                // so this relies on a drop appending its bubble instead of reusing the emptied
                // entry.
                EXPECT_EQ(slot.droppedBubbleCleared, dropped.bubbles.back().colour == 0);
                for (int i : slot.cleared) EXPECT_EQ(pyramid.bubbles[static_cast<std::size_t>(i)].colour, colour);
                clearing += slot.cleared.empty() ? 0 : 1;
                // A slot below the top of its column is a hole being filled.
                for (const PyramidBubble& bubble : pyramid.bubbles)
                    if (bubble.colour == 0 && bubble.x + pyramidSceneX == slot.x && bubble.y == slot.y && bubble.z == slot.z) {
                        // The emptied entry still holds its old coordinates, so an exact match
                        // means the drop took that place. Leaving the loop counts a drop once,
                        // even if several emptied bubbles share the spot.
                        ++filledHoles;
                        break;
                    }
            }
        }
    }
    // The table reaches every kind of slot, not just the easy ones.
    EXPECT_GT(landed, 100);
    EXPECT_GT(clearing, 20);
    EXPECT_GT(filledHoles, 10);
    // Three of the nine places miss in each of the four states, whatever the colour. The other six
    // then land 24 times per colour, so the bound of 100 above needs at least five colours.
    EXPECT_EQ(missed, 3 * 4 * bubbleColourCount);
}

// All cases share one pyramid, which works because looking for a slot leaves it unchanged. Scene x
// is pyramid x plus 5 here: the fish at 4.9 is over the first red at x 0, and the hole at 1.5 is
// at 6.5 in the scene.
TEST(LandingSlot, KnownSlotsOnAHandMadePyramid)
{
    Pyramid pyramid{Pyramid::WithoutMeshes{}};
    // Two red bubbles side by side, a blue one above them with a hole (an emptied green) beside it.
    pyramid.bubbles = {{1, 0.0f, 0.0f, 0.0f, false}, {1, 1.0f, 0.0f, 0.0f, false}, {3, 0.5f, 0.5f, 0.5f, false},
                       {0, 1.5f, 0.5f, 0.5f, false}};
    struct Case {
        const char* what;
        float x, y, z;
        int colour;
        float slot[3];  // scene coordinates
        // Indices into pyramid.bubbles of the standing bubbles that go; the dropped bubble is not
        // among them and has its own flag.
        std::vector<int> cleared;
        bool droppedCleared;
    };
    const Case cases[] = {
        {"red on top of the first red: goes with both reds", 4.9f, 3.0f, -0.1f, 1, {5.0f, 1.0f, 0.0f}, {0, 1}, true},
        {"green on top of the first red: stays alone", 4.9f, 3.0f, -0.1f, 2, {5.0f, 1.0f, 0.0f}, {}, false},
        {"blue on top of the blue", 5.6f, 2.0f, 0.4f, 3, {5.5f, 1.5f, 0.5f}, {2}, true},
        {"red into the hole beside the reds: a group of three goes", 6.4f, 0.6f, 0.6f, 1, {6.5f, 0.5f, 0.5f}, {0, 1}, true},
        {"red above the hole, out of its reach: on top", 6.4f, 2.0f, 0.6f, 1, {6.5f, 1.5f, 0.5f}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LandingSlot slot = findLandingSlot(pyramid, c.x, c.y, c.z, c.colour);
        ASSERT_TRUE(slot.lands);
        EXPECT_FLOAT_EQ(slot.x, c.slot[0]);
        EXPECT_FLOAT_EQ(slot.y, c.slot[1]);
        EXPECT_FLOAT_EQ(slot.z, c.slot[2]);
        EXPECT_EQ(slot.cleared, c.cleared);
        EXPECT_EQ(slot.droppedBubbleCleared, c.droppedCleared);
    }
}

TEST(Burst, StartsWhereADropEmptiedBubblesAndEndsAfterItsTime)
{
    // Running bursts are shared by the whole program, so any left by another test would upset the
    // counts below.
    clearBursts();
    Pyramid pyramid{Pyramid::WithoutMeshes{}};
    pyramid.bubbles = {{1, 0.0f, 0.0f, 0.0f, false}, {1, 1.0f, 0.0f, 0.0f, false}, {2, 3.0f, 0.0f, 0.0f, false}};
    // Red on the green, away from the reds: nothing goes, no burst.
    std::vector<PyramidBubble> before = pyramid.bubbles;
    // The drop changes the list in place, so the copy to compare with has to be taken first. Scene
    // x 8 is pyramid x 3, the green's column.
    pyramid.dropOnPyramid(8.0f, 1.0f, 0.0f, 1);
    burstWhereEmptied(before, pyramid.bubbles, 1, 1000.0f);
    EXPECT_TRUE(burstsAt(1000.0f).empty());
    // Red on the first red: both reds and the dropped one go.
    before = pyramid.bubbles;
    pyramid.dropOnPyramid(5.0f, 1.0f, 0.0f, 1);
    burstWhereEmptied(before, pyramid.bubbles, 1, 2000.0f);
    ASSERT_EQ(burstsAt(2000.0f).size(), 1u);
    const Burst burst = burstsAt(2000.0f).front();
    EXPECT_EQ(burst.colour, 1);
    // Three scene coordinates per bubble: the reds at pyramid x 0 and 1 become 5 and 6. The
    // dropped bubble has no entry in the earlier list and comes last, one unit above the first
    // red.
    EXPECT_EQ(burst.centres, (std::vector<float>{5.0f, 0.0f, 0.0f, 6.0f, 0.0f, 0.0f, 5.0f, 1.0f, 0.0f}));

    // The droplets leave from each centre, fly out and fade, and are gone when the burst is over.
    std::vector<Droplet> droplets;
    burstDroplets(burst, 2000.0f, droplets);
    // The same vector is passed in each time, so these size checks also show that a call replaces
    // the old droplets instead of adding to them.
    ASSERT_EQ(droplets.size(), 3u * dropletsPerBubble);
    EXPECT_FLOAT_EQ(droplets[0].x, 5.0f);
    EXPECT_FLOAT_EQ(droplets[0].alpha, 1.0f);
    float lastReach = 0.0f, lastAlpha = 1.0f;
    for (float age : {150.0f, 300.0f, 450.0f, 590.0f}) {
        burstDroplets(burst, 2000.0f + age, droplets);
        ASSERT_EQ(droplets.size(), 3u * dropletsPerBubble);
        // The first droplet belongs to the first centre, at x 5. Its distance along x alone is
        // enough to see it move outward from step to step.
        const float reach = std::abs(droplets[0].x - 5.0f);
        EXPECT_GT(reach, lastReach) << age;
        EXPECT_LT(droplets[0].alpha, lastAlpha) << age;
        EXPECT_LT(reach, 1.0f) << age;
        lastReach = reach;
        lastAlpha = droplets[0].alpha;
    }
    burstDroplets(burst, 2000.0f + burstMilliseconds, droplets);
    EXPECT_TRUE(droplets.empty());
    // The end is exclusive: one millisecond before it the burst still runs, at the exact time it
    // is gone. The earlier time has to be asked first, since the later call removes the burst.
    EXPECT_EQ(burstsAt(2000.0f + burstMilliseconds - 1.0f).size(), 1u);
    EXPECT_TRUE(burstsAt(2000.0f + burstMilliseconds).empty());
}
}  // namespace

namespace {
// Each bubble that went throws its droplets outward from where it stood, one into every corner
// direction, each along its own line, all as far out at one moment; the burst keeps the group's colour.
TEST(Burst, DropletsFlyOutwardFromEachBubbleEveryWay)
{
    clearBursts();
    std::vector<PyramidBubble> before = {{3, 0.0f, 0.0f, 0.0f, false}, {3, 1.0f, 2.0f, 3.0f, false},
                                         {5, 2.0f, 0.0f, 0.0f, false}};
    std::vector<PyramidBubble> after = before;
    // The lists are made by hand, so the burst is tested apart from the landing rule. The third
    // bubble keeps its colour and must add no centre.
    after[0].colour = after[1].colour = 0;
    burstWhereEmptied(before, after, 3, 0.0f);
    ASSERT_EQ(burstsAt(0.0f).size(), 1u);
    const Burst burst = burstsAt(0.0f).front();
    // The burst above is a copy, so emptying the shared list does not touch it and leaves nothing
    // for later tests.
    clearBursts();
    EXPECT_EQ(burst.colour, 3);
    const float centres[2][3] = {{pyramidSceneX, 0.0f, 0.0f}, {1.0f + pyramidSceneX, 2.0f, 3.0f}};
    ASSERT_EQ(burst.centres, (std::vector<float>{centres[0][0], 0.0f, 0.0f, centres[1][0], 2.0f, 3.0f}));

    std::vector<Droplet> early, late;
    burstDroplets(burst, 100.0f, early);
    burstDroplets(burst, 400.0f, late);
    ASSERT_EQ(early.size(), 2u * dropletsPerBubble);
    ASSERT_EQ(late.size(), early.size());
    for (int b = 0; b < 2; ++b) {
        const float* centre = centres[b];
        std::vector<int> octants;
        float firstReach = -1.0f;
        for (int d = 0; d < dropletsPerBubble; ++d) {
            // Droplets come bubble by bubble, so those of bubble b start at b times
            // dropletsPerBubble. The size checks above keep this index in range.
            const Droplet& e = early[static_cast<std::size_t>(b * dropletsPerBubble + d)];
            const Droplet& l = late[static_cast<std::size_t>(b * dropletsPerBubble + d)];
            const float out[3] = {e.x - centre[0], e.y - centre[1], e.z - centre[2]};
            const float further[3] = {l.x - centre[0], l.y - centre[1], l.z - centre[2]};
            const float reach = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
            const float lateReach =
                std::sqrt(further[0] * further[0] + further[1] * further[1] + further[2] * further[2]);
            // A droplet still at its centre would pass the direction check below with zero on both
            // sides, so it must have moved first.
            EXPECT_GT(reach, 0.05f) << b << "/" << d;
            EXPECT_GT(lateReach, reach) << b << "/" << d;
            // A reach cannot be negative, so -1 marks that none is stored yet; the bubble's other
            // droplets are held against its first.
            if (firstReach < 0.0f) firstReach = reach;
            EXPECT_NEAR(reach, firstReach, 1e-4f) << b << "/" << d;
            int octant = 0;
            // Equal directions mean further / lateReach equals out / reach; multiplying across
            // avoids the division and keeps the sign, so a droplet that turned back fails.
            for (int axis = 0; axis < 3; ++axis) {
                // Out along the same line, further out later, each axis a third of the way.
                EXPECT_NEAR(further[axis] * reach, out[axis] * lateReach, 1e-4f) << b << "/" << d << " axis " << axis;
                EXPECT_NEAR(std::abs(out[axis]), reach / std::sqrt(3.0f), 1e-4f) << b << "/" << d;
                // One bit per axis, set when the droplet went the positive way: x gives 1, y gives
                // 2, z gives 4. Out along +x, -y, +z is 1 + 4 = 5.
                octant |= (out[axis] > 0.0f ? 1 : 0) << axis;
            }
            octants.push_back(octant);
        }
        // The order of the directions is free, so they are sorted before comparing. A direction
        // missing or taken twice breaks the run from 0 to 7, which also fixes eight droplets per
        // bubble.
        std::sort(octants.begin(), octants.end());
        EXPECT_EQ(octants, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7})) << b;
    }
}
}  // namespace
