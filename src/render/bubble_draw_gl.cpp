// Drawing a bubble's sphere through the one geometry path.
#include "render/bubble_draw.h"

#include "render/geometry.h"

namespace {
// One tessellation serves drawing, the hidden test and the skip, so what hiddenBubbles decides
// holds for the same 10 by 10 sphere that drawBubbleSphere sends or skipBubbleSphere leaves out.
constexpr int sphereSlices = 10;
constexpr int sphereStacks = 10;
}  // namespace

BubblesOutOfPicture bubblesOutOfPicture;

void drawBubbleSphere(float radius) { sendSphere(radius, sphereSlices, sphereStacks); }

const std::vector<bool>& hiddenBubbles(const std::vector<float>& centres, float radius)
{
    return hiddenSpheres(centres, radius, sphereSlices, sphereStacks);
}

void skipBubbleSphere(float radius) { skipSphere(radius, sphereSlices, sphereStacks); }
