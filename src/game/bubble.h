// What every bubble shares, free or in the pyramid: its colour types, their materials and its sphere.
#pragma once

// A bubble colour type: 1 red, 2 green, 3 blue, 4 magenta, 5 yellow, 6 cyan; 0 marks an empty slot.
using BubbleColour = int;

constexpr int bubbleColourCount = 6;
extern const float bubbleDiffuse[bubbleColourCount + 1][4];
extern const float bubbleAmbient[bubbleColourCount + 1][4];
extern const float bubbleSpecular[4];

// A lit sphere of the current material, 10 slices and 10 stacks.
void drawBubbleSphere(float radius);
