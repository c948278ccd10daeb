// PLACEHOLDER: replaced by the effects module.
#include "render/caustics.h"
int causticsFrame = 10;
bool causticsBackward = false;
float causticsTimer = 0.0f;
void stepCausticsAnimation(float) {}
