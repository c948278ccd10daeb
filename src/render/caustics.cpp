// The caustics animation: a ping-pong over the frames 8..23, one frame per 0.3 s of frame time.
#include "render/caustics.h"

#include "assets/textures.h"

namespace {
constexpr int startingCausticsFrame = 10;
}

int causticsFrame = startingCausticsFrame;
bool causticsBackward = false;
float causticsTimer = 0.0f;

namespace {
// 10 per second against a threshold of 3: each frame is held for 0.3 s.
constexpr float timerRate = 10.0f;
constexpr float timerThreshold = 3.0f;
}  // namespace

void stepCausticsAnimation(float delta)
{
    causticsTimer += timerRate * delta;
    if (causticsTimer < timerThreshold) return;
    // Dropping the excess keeps a long frame (a stall, the loading time) from skipping frames.
    causticsTimer = 0.0f;
    causticsFrame += causticsBackward ? -1 : 1;
    if (causticsFrame == lastCausticsFrame) {
        causticsBackward = true;
    } else if (causticsFrame == firstCausticsFrame) {
        causticsBackward = false;
    }
}

void restartCaustics()
{
    causticsFrame = startingCausticsFrame;
    causticsBackward = false;
    causticsTimer = 0.0f;
}
