// The free coloured bubble: lying on the floor, carried by the fish, dropped on the pyramid.
#pragma once

#include "assets/obj_struct.h"
#include "core/vec3.h"
#include "game/bubble.h"
#include "game/pyramid.h"

#include <vector>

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
// Carried, the bubble is where the fish is.
void keepCarriedBubbleAtFish();

// What a drop did: refused (nothing below the fish), or placed with what went.
struct DropOutcome {
    bool placed = false;
    Vec3f landed{};       // the placed bubble's centre in scene coordinates
    int colour = 0;       // the dropped bubble's colour
    int vanished = 0;     // bubbles that went with the drop, the dropped one among them
    bool clearedNow = false;  // this drop cleared the pyramid
    std::vector<Wavorin::PyramidBubble> before;  // the pyramid's bubbles before the drop
};
// Places the carried bubble on the pyramid column below it and lets it go; refused, it stays
// carried. Changes the pyramid and the drop count only.
DropOutcome dropCarriedBubble();
// After an accepted drop: the next free bubble, or none once the pyramid is cleared.
void putNextBubbleOut();
