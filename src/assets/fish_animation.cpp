// The player fish's keyframe counters and the ping-pong stepping rule.
#include "assets/fish_animation.h"

#include "assets/scenery.h"
#include "core/frame_clock.h"

namespace {
// Timer units per second, and the units one keyframe stays on screen.
constexpr float fishTimerRate = 8.0f;
constexpr float fishFrameDuration = 3.0f;
constexpr int lastFishFrame = 9;
}  // namespace

FishAnimation fishAnimation;

void stepFishAnimation()
{
    fishAnimation.fishFrameTimer += frameTime.frameDelta * fishTimerRate;
    if (fishAnimation.fishFrameTimer >= fishFrameDuration) {
        fishAnimation.fishFrameIndex += fishAnimation.fishFrameReverse ? -1 : 1;
        if (fishAnimation.fishFrameIndex == 0 || fishAnimation.fishFrameIndex == lastFishFrame) {
            fishAnimation.fishFrameReverse = !fishAnimation.fishFrameReverse;
        }
        // The time beyond one step is dropped, so a long frame never skips a keyframe.
        fishAnimation.fishFrameTimer = 0.0f;
    }
}

void restartFishAnimation()
{
    fishAnimation.fishFrameIndex = 0;
    fishAnimation.fishFrameTimer = 0.0f;
    fishAnimation.fishFrameReverse = false;
}

Wavorin::ObjStruct& currentFishFrame()
{
    // Before the keyframes are loaded there is nothing to show; an empty mesh draws nothing.
    static Wavorin::ObjStruct noFrame;
    const bool loaded = fishAnimation.fishFrameIndex >= 0 && static_cast<std::size_t>(fishAnimation.fishFrameIndex) < scenery.fishFrames.size();
    return loaded ? scenery.fishFrames[static_cast<std::size_t>(fishAnimation.fishFrameIndex)] : noFrame;
}
