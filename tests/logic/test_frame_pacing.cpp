// The frame timer's pace for each frame cap, with slow frames, and the decision to draw a frame:
// a still world with nothing changed draws nothing, each change draws, hidden draws nothing.
#include "core/frame_pacing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
// The timer fires when it was asked to, each frame taking frameMs of the time (a frame longer than
// the delay makes the timer fire late, as the loop runs it only after the frame).
struct TimedRun {
    int frames = 0;
    int smallestDelay = 1 << 30;
    std::vector<double> starts;
};

TimedRun runFor(int maxFps, double spanMs, double frameMs = 0.0)
{
    FramePace pace;
    TimedRun run;
    double now = 0.0;
    while (now < spanMs) {
        run.starts.push_back(now);
        ++run.frames;
        const int delay = pacedDelayMs(pace, maxFps, now);
        run.smallestDelay = std::min(run.smallestDelay, delay);
        now += std::max(static_cast<double>(delay), frameMs);
    }
    return run;
}
}  // namespace

TEST(FramePacing, EachCapHoldsItsRateWithoutBusyWaiting)
{
    // 0: today's 1 ms timer, frames back to back.
    const TimedRun uncapped = runFor(0, 1000.0);
    EXPECT_EQ(uncapped.frames, 1000);
    EXPECT_EQ(uncapped.smallestDelay, 1);
    for (int maxFps : {10, 24, 60, 144, 240, 333, 1000}) {
        const TimedRun run = runFor(maxFps, 10000.0);
        // Whole milliseconds at the timer, the exact rate over ten seconds.
        EXPECT_NEAR(run.frames, 10 * maxFps, 1) << maxFps;
        // The timer always waits: a delay of 0 would spin the loop.
        EXPECT_GE(run.smallestDelay, 1) << maxFps;
        // No frame starts before its slot, none more than a millisecond after it.
        const double interval = 1000.0 / maxFps;
        for (std::size_t i = 0; i < run.starts.size(); ++i) {
            const double slot = static_cast<double>(i) * interval;
            ASSERT_GE(run.starts[i], slot - 1e-6) << maxFps << " frame " << i;
            ASSERT_LT(run.starts[i], slot + 1.0) << maxFps << " frame " << i;
        }
    }
}

TEST(FramePacing, ASlowFrameCatchesUpWithoutARush)
{
    // 60 a second: slots every 16.67 ms.
    FramePace pace;
    EXPECT_EQ(pacedDelayMs(pace, 60, 0.0), 17);
    // Late by a third of an interval: the next frame keeps the schedule's slot at 33.3 ms.
    EXPECT_EQ(pacedDelayMs(pace, 60, 22.0), 12);
    // Late by two and a half intervals: the missed frames are dropped, not rushed; the schedule
    // starts again from now.
    const double late = 33.34 + 2.5 * 1000.0 / 60.0;
    EXPECT_EQ(pacedDelayMs(pace, 60, late), 17);
    EXPECT_EQ(pacedDelayMs(pace, 60, late + 17.0), 17);

    // Frames that always take longer than the cap allows run back to back at their own pace.
    const TimedRun slow = runFor(100, 1000.0, 25.0);
    EXPECT_EQ(slow.frames, 40);
}

TEST(FramePacing, TheCapCanChangeAndTheClockGoBack)
{
    FramePace pace;
    pacedDelayMs(pace, 10, 0.0);
    // From 10 to 1000 a second: the next slot is one new interval away, not the old 100 ms.
    EXPECT_EQ(pacedDelayMs(pace, 1000, 50.0), 1);
    EXPECT_EQ(pacedDelayMs(pace, 0, 51.0), 1);
    // A new game restarts the frame clock at zero.
    EXPECT_EQ(pacedDelayMs(pace, 50, 5000.0), 20);
    EXPECT_EQ(pacedDelayMs(pace, 50, 3.0), 20);
}

TEST(FrameDecision, AStillWorldDrawsOnlyWhatChanges)
{
    const ScreenState running{false, false, false};
    const ScreenState still{true, false, false};
    const ScreenState stillChanged{true, false, true};
    const ScreenState hidden{false, true, false};
    struct Step {
        const char* what;
        ScreenState state;
        bool draw;
        int delayMs;  // with max-fps 50: 20 ms between frames
    };
    const Step steps[] = {
        {"playing (the win's screen too) draws every frame", running, true, 20},
        {"playing", running, true, 20},
        {"the first still frame shows the pause", still, true, 20},
        {"nothing changed: no frame, a look ten times a second", still, false, stillWakeIntervalMs},
        {"still nothing", still, false, stillWakeIntervalMs},
        {"a key, F1, a resize, an expose or an overlay line: one frame", stillChanged, true, 20},
        {"the changes go on: frame after frame", stillChanged, true, 20},
        {"they stop: back to looking", still, false, stillWakeIntervalMs},
        {"minimised: no frame, a look ten times a second", hidden, false, stillWakeIntervalMs},
        {"shown again while still: the picture drawn once", still, true, 20},
        {"and then nothing", still, false, stillWakeIntervalMs},
        {"going on: every frame", running, true, 20},
        {"a change while playing is a frame like any", ScreenState{false, false, true}, true, 20},
        {"hidden while playing draws nothing", ScreenState{false, true, true}, false, stillWakeIntervalMs},
    };
    FrameGate gate;
    double now = 0.0;
    for (const Step& step : steps) {
        const FrameChoice choice = chooseFrame(gate, step.state, 50, now);
        EXPECT_EQ(choice.draw, step.draw) << step.what;
        EXPECT_EQ(choice.delayMs, step.delayMs) << step.what;
        now += choice.delayMs;
    }
}

TEST(FrameDecision, UncappedPlayKeepsTheOneMillisecondTimerAndStillnessWakesSlowly)
{
    FrameGate gate;
    const ScreenState running{false, false, false};
    const ScreenState still{true, false, false};
    EXPECT_EQ(chooseFrame(gate, running, 0, 0.0).delayMs, 1);
    EXPECT_EQ(chooseFrame(gate, still, 0, 1.0).delayMs, 1);
    // A second of stillness: ten looks, no frame.
    double now = 2.0;
    int wakes = 0;
    while (now < 1002.0) {
        const FrameChoice choice = chooseFrame(gate, still, 0, now);
        EXPECT_FALSE(choice.draw);
        now += choice.delayMs;
        ++wakes;
    }
    EXPECT_EQ(wakes, 10);
}
