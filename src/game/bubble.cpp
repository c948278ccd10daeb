// The bubbles' material colours, one row per colour type.
#include "game/bubble.h"

namespace {
// Ambient above 1 makes the bubbles glow a little in the dim sea light.
constexpr float glow = 4.0f / 3.0f;
}  // namespace

// Row 0 is the empty slot: never drawn, kept so a colour type indexes its own row.
const float bubbleDiffuse[bubbleColourCount + 1][4] = {
    {0.0f, 0.0f, 0.0f, 0.0f},
    {1.0f, 0.0f, 0.0f, 1.0f},
    {0.0f, 1.0f, 0.0f, 1.0f},
    {0.0f, 0.0f, 1.0f, 1.0f},
    {1.0f, 0.0f, 1.0f, 1.0f},
    {1.0f, 1.0f, 0.0f, 1.0f},
    {0.0f, 1.0f, 1.0f, 1.0f},
};
const float bubbleAmbient[bubbleColourCount + 1][4] = {
    {0.0f, 0.0f, 0.0f, 0.0f},
    {glow, 0.0f, 0.0f, 1.0f},
    {0.0f, glow, 0.0f, 1.0f},
    {0.0f, 0.0f, glow, 1.0f},
    {glow, 0.0f, glow, 1.0f},
    {glow, glow, 0.0f, 1.0f},
    {0.0f, glow, glow, 1.0f},
};
const float bubbleSpecular[4] = {0.3f, 0.3f, 0.3f, 1.0f};
