// PLACEHOLDER: replaced by the world module.
#include "render/frustum.h"
void extractFrustumPlanes() {}
