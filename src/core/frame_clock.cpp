// Frame timing and window size shared by the camera, the animations, the particles and the overlay,
// and the pause that stands the world's clock still.
#include "core/frame_clock.h"

#include "platform/test_events.h"

FrameTime frameTime;
WindowExtent windowExtent;

void sampleFrameTime(float nowMs)
{
    // While stopped the samples still move on, so the clock never owes the pause's time.
    frameTime.frameDelta = worldStopped() ? 0.0f : (nowMs - frameTime.lastFrameTime) / 1000.0f;
    frameTime.lastFrameTime = nowMs;
    frameTime.worldTimeMs += frameTime.frameDelta * 1000.0f;
}

bool worldStopped() { return frameTime.pausedByKey || frameTime.pausedByFocus; }

namespace {
void setPause(bool& reason, bool paused, float nowMs)
{
    const bool wasStopped = worldStopped();
    reason = paused;
    if (worldStopped())
        frameTime.frameDelta = 0.0f;
    else if (wasStopped)
        frameTime.lastFrameTime = nowMs;
    // A test walks the world on between pauses: it needs to know when each one has taken.
    if (worldStopped() != wasStopped) writeTestEvent(wasStopped ? "world goes on" : "world stopped");
}
}  // namespace

void setPausedByKey(bool paused, float nowMs) { setPause(frameTime.pausedByKey, paused, nowMs); }

void setPausedByFocus(bool paused, float nowMs) { setPause(frameTime.pausedByFocus, paused, nowMs); }

void restartFrameClock(float nowMs)
{
    frameTime.frameDelta = 0.0f;
    frameTime.lastFrameTime = nowMs;
    frameTime.worldTimeMs = 0.0f;
}
