// PLACEHOLDER: replaced by the effects module.
#include "render/caustics.h"
#include "render/scene.h"
void drawCaustics(int causticsPass) { if (causticsPass != 1) drawScene(causticsPass); }
