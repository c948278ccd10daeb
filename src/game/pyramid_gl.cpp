// PLACEHOLDER: replaced by the game module.
#include "game/pyramid.h"
Pyramid::Pyramid() {}
void Pyramid::drawPyramid(bool, int) {}
