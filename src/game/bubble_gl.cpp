// Drawing a bubble's sphere through the one geometry path.
#include "game/bubble.h"

#include "render/geometry.h"

namespace {
constexpr int sphereSlices = 10;
constexpr int sphereStacks = 10;
}  // namespace

void drawBubbleSphere(float radius) { sendSphere(radius, sphereSlices, sphereStacks); }
