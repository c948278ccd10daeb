// The per-frame driver: timing, the order of the rendering passes, reshape and the redraw timer.
#pragma once

extern float frameDelta;     // seconds between the two latest frame-time samples
extern float lastFrameTime;  // milliseconds since start-up at the latest sample
extern int windowWidth;
extern int windowHeight;
// Milliseconds since start-up, read once per frame for the frame-time sample; the elapsed time of
// the window system unless a benchmark or a test pins it.
extern int (*frameClock)();

// Takes a frame-time sample at nowMs (milliseconds since start-up).
void sampleFrameTime(float nowMs);

void drawFrame();
void onDisplay();
void onReshape(int width, int height);
void onTimer(int value);
