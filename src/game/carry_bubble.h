// The free coloured bubble: lying on the floor, carried by the fish, dropped on the pyramid.
#pragma once

#include "assets/obj_struct.h"

// A bubble colour type: 1 red, 2 green, 3 blue, 4 magenta, 5 yellow, 6 cyan; 0 marks an empty slot.
using BubbleColour = int;

constexpr int bubbleColourCount = 6;
extern const float bubbleDiffuse[bubbleColourCount + 1][4];
extern const float bubbleAmbient[bubbleColourCount + 1][4];
extern const float bubbleSpecular[4];

constexpr int bubbleSelectionName = 10;

struct CarryBubble {
    Wavorin::ObjStruct mesh;  // "models/sphere.obj"; the bubble itself is drawn as a GLU sphere
    BubbleColour colour = 0;
    float diffuse[4] = {};
    float ambient[4] = {};
    float specular[4] = {};
    int selectionName = 0;
    float radius = 0.0f;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    bool carried = false;
};

extern CarryBubble carryBubble;  // defined with the other start-up statics

void initCarryBubble(float x, float y, float z);
void setBubbleColour(BubbleColour type);
// After an accepted drop: reseed, then a new colour and a whole-numbered place off the pyramid.
void putBubbleOut();
// A lit sphere of the current material, 10 slices and 10 stacks, through one quadric made once.
void drawBubbleSphere(float radius);
void drawCarriedBubble();
void dropCarriedBubble();
