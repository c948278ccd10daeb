// The caustics animation: a ping-pong over the frames 8..23, one frame per 0.3 s of frame time.
#include "render/caustics.h"

#include "assets/textures.h"

CausticsAnimation causticsAnimation;

namespace {
// 10 per second against a threshold of 3: each frame is held for 0.3 s.
constexpr float timerRate = 10.0f;
constexpr float timerThreshold = 3.0f;
}  // namespace

void stepCausticsAnimation(float delta)
{
    causticsAnimation.causticsTimer += timerRate * delta;
    if (causticsAnimation.causticsTimer < timerThreshold) return;
    // Dropping the excess keeps a long frame (a stall, the loading time) from skipping frames.
    causticsAnimation.causticsTimer = 0.0f;
    causticsAnimation.causticsFrame += causticsAnimation.causticsBackward ? -1 : 1;
    if (causticsAnimation.causticsFrame == lastCausticsFrame) {
        causticsAnimation.causticsBackward = true;
    } else if (causticsAnimation.causticsFrame == firstCausticsFrame) {
        causticsAnimation.causticsBackward = false;
    }
}

void restartCaustics()
{
    causticsAnimation = CausticsAnimation{};
}
