// The per-frame driver: timing, the order of the rendering passes, reshape and the redraw timer.
#pragma once

// Milliseconds since start-up, read once per frame for the frame-time sample; the elapsed time of
// the window system unless a benchmark or a test pins it.
extern int (*frameClock)();

void drawFrame();
void onDisplay();
void onReshape(int width, int height);
void onTimer(int value);
