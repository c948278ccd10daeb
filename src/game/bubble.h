// What every bubble shares, free or in the pyramid: its colour types, their materials and its sphere.
#pragma once

#include <vector>

// A bubble colour type: 1 red, 2 green, 3 blue, 4 magenta, 5 yellow, 6 cyan; 0 marks an empty slot.
using BubbleColour = int;

constexpr int bubbleColourCount = 6;
extern const float bubbleDiffuse[bubbleColourCount + 1][4];
extern const float bubbleAmbient[bubbleColourCount + 1][4];
extern const float bubbleSpecular[4];

// A lit sphere of the current material, 10 slices and 10 stacks.
void drawBubbleSphere(float radius);
// Which bubbles of this pass (centres x, y, z under the current modelview) are certainly hidden
// behind the others, so their spheres may be left out; and leaving one out.
const std::vector<bool>& hiddenBubbles(const std::vector<float>& centres, float radius);
void skipBubbleSphere(float radius);
