// The player fish's ten keyframe meshes and the ping-pong stepping between them.
#pragma once

#include "assets/obj_struct.h"

#include <vector>

// Where the player fish's keyframe animation stands; stepped by the frame (stepFishAnimation) only.
struct FishAnimation {
    int fishFrameIndex = 0;
    float fishFrameTimer = 0.0f;
    bool fishFrameReverse = false;
};
extern FishAnimation fishAnimation;

void loadFishAnimation();
void stepFishAnimation();
// A new game: the first keyframe, counting up from zero.
void restartFishAnimation();
Wavorin::ObjStruct& currentFishFrame();
