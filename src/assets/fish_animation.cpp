// PLACEHOLDER: replaced by the mesh module.
#include "assets/fish_animation.h"
int fishFrameIndex = 0;
float fishFrameTimer = 0.0f;
bool fishFrameReverse = false;
void stepFishAnimation() {}
Wavorin::ObjStruct& currentFishFrame() { static Wavorin::ObjStruct empty; return fishFrames.empty() ? empty : fishFrames[fishFrameIndex]; }
