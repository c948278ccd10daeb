// Frame pacing and the decision whether a frame is drawn.
#include "core/frame_pacing.h"

#include <cmath>

int pacedDelayMs(FramePace& pace, int maxFps, double nowMs)
{
    if (maxFps <= 0) {
        pace.scheduled = false;
        return 1;
    }
    const double interval = 1000.0 / maxFps;
    if (!pace.scheduled || nowMs - pace.slotMs >= interval || nowMs < pace.slotMs - interval) {
        // The first frame, one behind by more than a frame, or a clock that went back.
        pace.scheduled = true;
        pace.slotMs = nowMs;
    }
    pace.slotMs += interval;
    // The timer cannot fire early, so the delay is rounded up; the schedule keeps the fractions.
    const double wait = std::ceil(pace.slotMs - nowMs - 1e-6);
    return wait < 0.0 ? 0 : static_cast<int>(wait);
}

FrameChoice chooseFrame(FrameGate& gate, const ScreenState& state, int maxFps, double nowMs)
{
    if (state.hidden) {
        gate.stillShown = false;
        gate.pace.scheduled = false;
        return {false, stillWakeIntervalMs};
    }
    if (!state.worldStopped) {
        gate.stillShown = false;
        return {true, pacedDelayMs(gate.pace, maxFps, nowMs)};
    }
    if (!gate.stillShown || state.changed) {
        gate.stillShown = true;
        return {true, pacedDelayMs(gate.pace, maxFps, nowMs)};
    }
    gate.pace.scheduled = false;
    return {false, stillWakeIntervalMs};
}
