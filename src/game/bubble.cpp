// The bubbles' palettes, one row per colour type, and the one in use.
#include "game/bubble.h"

namespace {
using PaletteRgb = float[bubbleColourCount + 1][3];

// Ambient above 1 makes the bubbles glow a little in the dim sea light.
constexpr float glow = 4.0f / 3.0f;

// Opaque diffuse colours from the rows given, ambient the same colours glowing; row 0 stays zero.
constexpr BubblePaletteColours glowingPalette(const PaletteRgb& rgb)
{
    BubblePaletteColours palette{};
    for (int type = 1; type <= bubbleColourCount; ++type) {
        for (int channel = 0; channel < 3; ++channel) {
            palette.diffuse[type][channel] = rgb[type][channel];
            palette.ambient[type][channel] = rgb[type][channel] * glow;
        }
        palette.diffuse[type][3] = 1.0f;
        palette.ambient[type][3] = 1.0f;
    }
    return palette;
}

constexpr PaletteRgb originalRgb = {
    {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f},
    {1.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 1.0f},
};

constexpr float byte(int value) { return static_cast<float>(value) / 255.0f; }

// Chosen by their CIEDE2000 distances under simulated colour-vision deficiencies, each type near
// the hue it has in the original palette where that allows.
constexpr PaletteRgb colourBlindRgb = {
    {0.0f, 0.0f, 0.0f},
    {byte(213), byte(94), byte(0)},     // vermilion
    {byte(0), byte(158), byte(114)},    // bluish green
    {byte(0), byte(70), byte(200)},     // blue
    {byte(171), byte(125), byte(189)},  // lilac
    {byte(240), byte(228), byte(66)},   // yellow
    {byte(147), byte(225), byte(255)},  // sky blue
};
}  // namespace

const BubblePaletteColours originalBubbleColours = glowingPalette(originalRgb);
const BubblePaletteColours colourBlindBubbleColours = glowingPalette(colourBlindRgb);

const float (*bubbleDiffuse)[4] = originalBubbleColours.diffuse;
const float (*bubbleAmbient)[4] = originalBubbleColours.ambient;
const float bubbleSpecular[4] = {0.3f, 0.3f, 0.3f, 1.0f};

void useBubblePalette(BubblePalette palette)
{
    const BubblePaletteColours& colours =
        palette == BubblePalette::colourBlind ? colourBlindBubbleColours : originalBubbleColours;
    bubbleDiffuse = colours.diffuse;
    bubbleAmbient = colours.ambient;
}
