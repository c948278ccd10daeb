// Frame timing and window size shared by the camera, the animations, the particles and the overlay.
#pragma once

extern float frameDelta;     // seconds between the two latest frame-time samples
extern float lastFrameTime;  // milliseconds since start-up at the latest sample
extern int windowWidth;
extern int windowHeight;

// Takes a frame-time sample at nowMs (milliseconds since start-up).
void sampleFrameTime(float nowMs);
