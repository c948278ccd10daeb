// The player fish's keyframe counters and the ping-pong stepping rule.
#include "assets/fish_animation.h"

#include "core/frame_clock.h"

namespace {
// Timer units per second, and the units one keyframe stays on screen.
constexpr float fishTimerRate = 8.0f;
constexpr float fishFrameDuration = 3.0f;
constexpr int lastFishFrame = 9;
}  // namespace

int fishFrameIndex = 0;
float fishFrameTimer = 0.0f;
bool fishFrameReverse = false;

void stepFishAnimation()
{
    fishFrameTimer += frameDelta * fishTimerRate;
    if (fishFrameTimer >= fishFrameDuration) {
        fishFrameIndex += fishFrameReverse ? -1 : 1;
        if (fishFrameIndex == 0 || fishFrameIndex == lastFishFrame) {
            fishFrameReverse = !fishFrameReverse;
        }
        // The time beyond one step is dropped, so a long frame never skips a keyframe.
        fishFrameTimer = 0.0f;
    }
}

void restartFishAnimation()
{
    fishFrameIndex = 0;
    fishFrameTimer = 0.0f;
    fishFrameReverse = false;
}

Wavorin::ObjStruct& currentFishFrame()
{
    // Before the keyframes are loaded there is nothing to show; an empty mesh draws nothing.
    static Wavorin::ObjStruct noFrame;
    const bool loaded = fishFrameIndex >= 0 && static_cast<std::size_t>(fishFrameIndex) < fishFrames.size();
    return loaded ? fishFrames[static_cast<std::size_t>(fishFrameIndex)] : noFrame;
}
