// The player fish's keyframe stepping: ping-pong order, the 3.0 threshold, one step per call at most.
#include "assets/fish_animation.h"
#include "assets/scenery.h"
#include "core/frame_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives stepFishAnimation with chosen frame deltas and checks the keyframe index and timer it
// leaves behind, then checks which mesh currentFishFrame picks for that index. Delta, counters and
// meshes all live in globals, so the fixture zeroes the counters before each test and afterwards
// puts the delta back and empties the meshes.
class FishAnimation : public testing::Test {
protected:
    void SetUp() override
    {
        savedDelta = frameTime.frameDelta;
        resetCounters();
    }
    void TearDown() override
    {
        frameTime.frameDelta = savedDelta;
        // The test for the unloaded state asserts that this list is empty, so meshes left behind
        // would make it depend on test order.
        scenery.fishFrames.clear();
    }

    static void resetCounters()
    {
        fishAnimation.fishFrameIndex = 0;
        fishAnimation.fishFrameTimer = 0.0f;
        fishAnimation.fishFrameReverse = false;
    }

    // Steps once per delta and records the index after each step.
    static std::vector<int> indicesAfterSteps(const std::vector<float>& deltas)
    {
        std::vector<int> indices;
        for (float delta : deltas) {
            frameTime.frameDelta = delta;
            stepFishAnimation();
            indices.push_back(fishAnimation.fishFrameIndex);
        }
        return indices;
    }

    float savedDelta = 0.0f;
};

TEST_F(FishAnimation, RunsUpAndDownAndUpAgainOneKeyframePerStep)
{
    // 0.375 s times 8 is exactly 3.0: every call steps.
    const std::vector<int> indices = indicesAfterSteps(std::vector<float>(20, 0.375f));
    // The ends are not repeated: 9 is followed by 8, and 0 by 1, so a full cycle takes 18 steps.
    // No meshes are loaded here, so the turn at 9 does not come from the size of fishFrames.
    EXPECT_EQ(indices, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2}));
}

TEST_F(FishAnimation, StepsOnlyWhenTheTimerReachesThreeAndDropsTheRest)
{
    struct Case {
        const char* name;
        std::vector<float> deltas;
        std::vector<int> indices;
        float timerAfter;
    };
    // The timer gains eight times the delta. In the overshoot case 0.3 gives 2.4, then 0.1 brings
    // it to 3.2, which steps and resets to 0, and the last 0.3 leaves 2.4 rather than 2.6.
    const std::vector<Case> cases = {
        {"just below the threshold", {0.374f}, {0}, 0.374f * 8.0f},
        {"two halves reach exactly 3.0", {0.1875f, 0.1875f}, {0, 1}, 0.0f},
        {"overshoot is dropped, not carried", {0.3f, 0.1f, 0.3f}, {0, 1, 1}, 0.3f * 8.0f},
        {"a huge delta steps once", {10.0f, 1000.0f}, {1, 2}, 0.0f},
        {"zero delta never steps", std::vector<float>(50, 0.0f), std::vector<int>(50, 0), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, so each case has to clear the index, timer and
        // direction left by the one before.
        resetCounters();
        EXPECT_EQ(indicesAfterSteps(c.deltas), c.indices);
        EXPECT_FLOAT_EQ(fishAnimation.fishFrameTimer, c.timerAfter);
    }
}

TEST_F(FishAnimation, CurrentFrameIsTheMeshAtTheIndex)
{
    scenery.fishFrames.resize(10);
    for (std::size_t i = 0; i < scenery.fishFrames.size(); ++i) {
        scenery.fishFrames[i].vertices = {static_cast<float>(i), 0.0f, 0.0f};
    }
    // Comparing addresses shows that a reference to the stored mesh comes back, not a copy.
    EXPECT_EQ(&currentFishFrame(), &scenery.fishFrames[0]);
    frameTime.frameDelta = 0.375f;
    stepFishAnimation();
    EXPECT_EQ(&currentFishFrame(), &scenery.fishFrames[1]);
    EXPECT_EQ(currentFishFrame().vertices[0], 1.0f);
}

TEST_F(FishAnimation, BeforeLoadingTheCurrentFrameIsAnEmptyMesh)
{
    ASSERT_TRUE(scenery.fishFrames.empty());
    EXPECT_TRUE(currentFishFrame().vertexIndices.empty());
    EXPECT_FALSE(currentFishFrame().hasSkin());
}

}  // namespace
