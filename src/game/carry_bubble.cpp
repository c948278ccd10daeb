// PLACEHOLDER: replaced by the game module.
#include "game/carry_bubble.h"
const float bubbleDiffuse[bubbleColourCount + 1][4] = {};
const float bubbleAmbient[bubbleColourCount + 1][4] = {};
const float bubbleSpecular[4] = {0.3f, 0.3f, 0.3f, 1.0f};
void initCarryBubble(float x, float y, float z) { carryBubble.x = x; carryBubble.y = y; carryBubble.z = z; }
void setBubbleColour(BubbleColour type) { carryBubble.colour = type; }
void putBubbleOut() {}
