// PLACEHOLDER: replaced by the world module.
#include "render/frustum.h"
FrustumPlanes frustumPlanes = {};
void computeFrustumPlanes(const float*, const float*, FrustumPlanes&) {}
bool sphereOutsideFrustum(float, float, float, float) { return false; }
