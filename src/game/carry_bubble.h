// The free coloured bubble: lying on the floor, carried by the fish, dropped on the pyramid.
#pragma once

#include "assets/obj_struct.h"
#include "game/bubble.h"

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

// loadCarryBubbleMesh, then placeCarryBubble.
void initCarryBubble(float x, float y, float z);
void loadCarryBubbleMesh();
// Free at (x, y, z), full size, with its selection name.
void placeCarryBubble(float x, float y, float z);
// Every game begins with the bubble free on the floor at (-2, 0, 0), in the colour of the next draw.
void putStartingBubbleOut();
void setBubbleColour(BubbleColour type);
// After an accepted drop: reseed, then a new colour and a whole-numbered place off the pyramid.
void putBubbleOut();
// The same at the given calendar second: for whoever keeps a clock of their own.
void putBubbleOutAt(unsigned second);
void drawCarriedBubble();
void dropCarriedBubble();
