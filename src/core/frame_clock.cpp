// Frame timing and window size shared by the camera, the animations, the particles and the overlay,
// and the pause that stands the world's clock still.
#include "core/frame_clock.h"

#include "platform/test_events.h"

float frameDelta = 0.0f;
float lastFrameTime = 0.0f;
float worldTimeMs = 0.0f;
int windowWidth = 0;
int windowHeight = 0;
bool pausedByKey = false;
bool pausedByFocus = false;

void sampleFrameTime(float nowMs)
{
    // While stopped the samples still move on, so the clock never owes the pause's time.
    frameDelta = worldStopped() ? 0.0f : (nowMs - lastFrameTime) / 1000.0f;
    lastFrameTime = nowMs;
    worldTimeMs += frameDelta * 1000.0f;
}

bool worldStopped() { return pausedByKey || pausedByFocus; }

namespace {
void setPause(bool& reason, bool paused, float nowMs)
{
    const bool wasStopped = worldStopped();
    reason = paused;
    if (worldStopped())
        frameDelta = 0.0f;
    else if (wasStopped)
        lastFrameTime = nowMs;
    // A test walks the world on between pauses: it needs to know when each one has taken.
    if (worldStopped() != wasStopped) writeTestEvent(wasStopped ? "world goes on" : "world stopped");
}
}  // namespace

void setPausedByKey(bool paused, float nowMs) { setPause(pausedByKey, paused, nowMs); }

void setPausedByFocus(bool paused, float nowMs) { setPause(pausedByFocus, paused, nowMs); }

void restartFrameClock(float nowMs)
{
    frameDelta = 0.0f;
    lastFrameTime = nowMs;
    worldTimeMs = 0.0f;
}
