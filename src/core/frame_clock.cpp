// Frame timing and window size shared by the camera, the animations, the particles and the overlay.
#include "core/frame_clock.h"

float frameDelta = 0.0f;
float lastFrameTime = 0.0f;
int windowWidth = 0;
int windowHeight = 0;

void sampleFrameTime(float nowMs)
{
    frameDelta = (nowMs - lastFrameTime) / 1000.0f;
    lastFrameTime = nowMs;
}
