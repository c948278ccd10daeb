// The player fish's ten keyframe meshes and the ping-pong stepping between them.
#pragma once

#include "assets/obj_struct.h"

#include <vector>

extern std::vector<Wavorin::ObjStruct> fishFrames;  // defined with the other start-up statics
extern int fishFrameIndex;
extern float fishFrameTimer;
extern bool fishFrameReverse;

void loadFishAnimation();
void stepFishAnimation();
// A new game: the first keyframe, counting up from zero.
void restartFishAnimation();
Wavorin::ObjStruct& currentFishFrame();
