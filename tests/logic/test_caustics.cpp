// Caustics animation: the ping-pong over frames 8..23 and the one-step-per-call timer.
#include "render/caustics.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Steps the caustics animation through chosen deltas and checks the frame, direction and timer it
// ends on. The animation is one global object, so each test sets all three fields before its first
// step. One test follows exact paths through a table, and the other feeds mixed deltas and checks
// only the frame range.
struct StepCase {
    const char* what;
    int startFrame;
    bool startBackward;
    std::vector<float> deltas;
    int expectedFrame;
    bool expectedBackward;
    float expectedTimer;
};

std::vector<float> repeated(float delta, int count) { return std::vector<float>(count, delta); }
}  // namespace

TEST(CausticsAnimation, StepsFollowThePingPong)
{
    // The round trip counts as 13 steps up from 10 to 23, 15 down to 8 and 2 up to 10, which makes
    // 30. The timer runs in tenths of a second: 0.25 s leaves 2.5, short of the 3 that makes a
    // step. Three deltas of 0.125 s reach 3.75, which steps once and resets the timer to 0.
    const StepCase cases[] = {
        {"twelve steps from 10 reach 22, still rising", 10, false, repeated(0.3f, 12), 22, false, 0.0f},
        {"the thirteenth step from 10 shows 23 and turns", 10, false, repeated(0.3f, 13), 23, true, 0.0f},
        {"the step after the top turn shows 22", 10, false, repeated(0.3f, 14), 22, true, 0.0f},
        {"arriving at 8 turns upward", 9, true, repeated(0.3f, 1), 8, false, 0.0f},
        {"the step after the bottom turn shows 9", 9, true, repeated(0.3f, 2), 9, false, 0.0f},
        {"a full round trip from 10 is 30 steps", 10, false, repeated(0.3f, 30), 10, false, 0.0f},
        {"a long delta steps once and drops the excess", 10, false, {5.0f}, 11, false, 0.0f},
        {"a delta of exactly 0.3 s steps once", 10, false, {0.3f}, 11, false, 0.0f},
        {"just under 0.3 s holds the frame", 10, false, {0.25f}, 10, false, 2.5f},
        {"small deltas accumulate to one step", 10, false, {0.125f, 0.125f, 0.125f}, 11, false, 0.0f},
        {"a zero delta changes nothing", 15, true, {0.0f}, 15, true, 0.0f},
    };
    for (const StepCase& c : cases) {
        causticsAnimation.causticsFrame = c.startFrame;
        causticsAnimation.causticsBackward = c.startBackward;
        causticsAnimation.causticsTimer = 0.0f;
        for (float delta : c.deltas) stepCausticsAnimation(delta);
        EXPECT_EQ(causticsAnimation.causticsFrame, c.expectedFrame) << c.what;
        EXPECT_EQ(causticsAnimation.causticsBackward, c.expectedBackward) << c.what;
        EXPECT_FLOAT_EQ(causticsAnimation.causticsTimer, c.expectedTimer) << c.what;
    }
}

TEST(CausticsAnimation, FrameStaysWithinTheCausticsFramesWhateverTheDeltas)
{
    causticsAnimation.causticsFrame = 10;
    causticsAnimation.causticsBackward = false;
    causticsAnimation.causticsTimer = 0.0f;
    // In each round of six, the deltas 0.3, 2 and 100 cause a step, while 0.17 only fills the
    // timer. The 1000 calls make 500 steps, over sixteen full round trips, so both turning points
    // are passed many times.
    const float deltas[] = {0.0f, 0.01f, 0.3f, 2.0f, 0.17f, 100.0f};
    for (int i = 0; i < 1000; ++i) {
        stepCausticsAnimation(deltas[i % 6]);
        ASSERT_GE(causticsAnimation.causticsFrame, 8);
        ASSERT_LE(causticsAnimation.causticsFrame, 23);
    }
}
