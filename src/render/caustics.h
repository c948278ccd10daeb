// The animated caustics texture projected onto every visible surface in a second scene pass.
#pragma once

extern int causticsFrame;      // 8..23, starts at 10
extern bool causticsBackward;
extern float causticsTimer;

// One call's animation step: at most one frame change, the excess time dropped.
void stepCausticsAnimation(float delta);
// A new game: frame 10 again, going up, the timer at zero.
void restartCaustics();
// The caustics pass: the scene again under the current caustics frame.
void drawCausticsPass();
