// The animated caustics texture projected onto every visible surface in a second scene pass.
#pragma once

// Where the caustics animation stands; stepped by the frame (stepCausticsAnimation) only.
struct CausticsAnimation {
    int causticsFrame = 10;  // 8..23
    bool causticsBackward = false;
    float causticsTimer = 0.0f;
};
extern CausticsAnimation causticsAnimation;

// One call's animation step: at most one frame change, the excess time dropped.
void stepCausticsAnimation(float delta);
// A new game: frame 10 again, going up, the timer at zero.
void restartCaustics();
// The caustics pass: the scene again under the current caustics frame.
void drawCausticsPass();
