// The per-frame driver: the world's steps and the rendering passes in their order, reshape and the
// redraw timer.
#pragma once

// Milliseconds since start-up, read once per frame for the frame-time sample; the elapsed time of
// the window system unless a benchmark or a test pins it.
extern int (*frameClock)();

// One frame: advances the world (the player, the animations, the end sequence, the time sample, the
// particles, the bursts, the sound) beside the passes that show it, then presents the picture.
void drawFrame();
void onDisplay();
void onReshape(int width, int height);
void onTimer(int value);
