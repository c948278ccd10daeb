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
// Decides whether a frame is drawn (none while the world and the screen stand still, nor while the
// window is hidden) and sets itself again at the pace of max-fps.
void onTimer(int value);
// Something the still picture does not show yet: a key, a click, a pad's button, the window's size.
void noteScreenChange();
// The window minimised or unmapped (false), or shown again.
void noteWindowShown(bool shown);
// Asks the driver for the swap interval the vsync setting chooses; again whenever it changes.
void applySwapInterval();
