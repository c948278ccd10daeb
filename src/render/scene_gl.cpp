// PLACEHOLDER: replaced by the world module.
#include "render/scene.h"
void drawScene(int) {}
void applyFog() {}
