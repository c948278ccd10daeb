// The take aid's course: once a frame whether a click would take, for the reticle; after a click
// that took nothing, the cue that says why.
#pragma once

#include "app/take_aim.h"

// The pick's view now: the camera's own eye, the window, the F3 outlines.
PickView pickViewNow();
// A world step of the frame driver: clickWouldTake for this frame.
void updateTakeSight();
// A click left the bubble lying: with the aim it had, say why for a while (nothing when out of view).
void sayWhyNothingWasTaken(TakeAim aimAtClick, float nowMs);
