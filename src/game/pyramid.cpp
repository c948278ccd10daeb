// PLACEHOLDER: replaced by the game module.
#include "game/pyramid.h"
Pyramid::Pyramid(WithoutMeshes) {}
int Pyramid::countLiveBubbles() const { return 0; }
void Pyramid::clearVisitedMarks() {}
void Pyramid::clearPyramid() {}
std::array<float, 3> Pyramid::dropOnPyramid(float, float, float, int) { return {-1.0f, -1.0f, -1.0f}; }
void Pyramid::countGroup(float, float, float, int) {}
void Pyramid::removeGroup(float, float, float, int) {}
void Pyramid::recountStandingLevels() {}
void Pyramid::stepTrapdoor() {}
void Pyramid::stepCagedFish() {}
void Pyramid::seedAndBuildBubbles() {}
