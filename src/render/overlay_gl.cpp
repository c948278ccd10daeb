// PLACEHOLDER: replaced by the world module.
#include "render/overlay.h"
void drawOverlay() {}
void beginOverlayProjection() {}
