// Whether a click now would take the free bubble, worked out as the pick itself would work it out
// but without drawing or changing anything: for the reticle, the bubble's mark and the miss cue.
#pragma once

#include "core/camera_pose.h"
#include "game/carry_bubble.h"

// What a click at the screen centre would do to the free bubble.
enum class TakeAim {
    none,     // carried, gone, or out of view: a click says nothing about taking
    takes,    // the pick would take it
    tooFar,   // the pick meets it, but beyond its reach
    offAim,   // in view, but the pick's pixel misses it
};

// The view the pick sees: the camera's own eye, the window's size, and the F3 outlines.
struct PickView {
    Camera camera;
    int width = 0, height = 0;
    bool outlines = false;
};

// The bubble's name records the pick would write at window pixel (x, y), GL's bottom-up rows: the
// bubble in the mirror and in the scene, through the pick's own projection and the camera's
// gluLookAt, clipped and culled as the pick frame does. Whether any would take, and whether any
// meets the bubble at all.
struct PickOfBubble {
    bool meets = false;
    bool takes = false;
};
PickOfBubble pickOfBubble(const PickView& view, const CarryBubble& bubble, int x, int y);

// The same at the window centre, where the pointer is held, with "in view" for a miss: the bubble's
// centre in front of the view's near plane and inside its picture.
TakeAim takeAimOf(const PickView& view, const CarryBubble& bubble);

// The cue shown for a while after a click that took nothing, by why.
const char* takeMissText(TakeAim aim);
