// PLACEHOLDER: replaced by the effects module.
#include "render/reflection.h"
bool showPictureFrame = false;
void drawReflection() {}
void drawMirrorQuad() {}
