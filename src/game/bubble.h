// What every bubble shares, free or in the pyramid: its colour types, their materials and its sphere.
#pragma once

#include "core/settings.h"

#include <vector>

// A bubble colour type: 1 to 6 (in the original palette red, green, blue, magenta, yellow, cyan);
// 0 marks an empty slot.
using BubbleColour = int;

constexpr int bubbleColourCount = 6;

// One palette's material colours, a row per colour type; row 0, the empty slot, is never drawn.
struct BubblePaletteColours {
    float diffuse[bubbleColourCount + 1][4];
    float ambient[bubbleColourCount + 1][4];
};
extern const BubblePaletteColours originalBubbleColours;
// Six colours that stay apart for protanopia, deuteranopia and tritanopia as well as normal vision.
extern const BubblePaletteColours colourBlindBubbleColours;

// The rows in use, indexed by colour type: the original palette's until useBubblePalette picks
// another. Every bubble, the carried one and anything marked in a bubble's colour reads these.
extern const float (*bubbleDiffuse)[4];
extern const float (*bubbleAmbient)[4];
extern const float bubbleSpecular[4];
void useBubblePalette(BubblePalette palette);

