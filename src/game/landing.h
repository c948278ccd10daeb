// Where a click would put the carried bubble: the slot the game's own drop rule gives for a point,
// and the bubbles that drop would clear, worked out on a copy so that nothing of the game changes.
#pragma once

#include "game/pyramid.h"

#include <vector>

struct LandingSlot {
    bool lands = false;                 // a column lies below the point: a drop there is accepted
    float x = 0.0f, y = 0.0f, z = 0.0f; // the slot's centre in scene coordinates
    std::vector<int> cleared;           // entries of the pyramid's bubbles the drop would empty
    bool droppedBubbleCleared = false;  // the dropped bubble goes with them
};

// For a bubble of `colour` dropped from the scene point (x, y, z).
LandingSlot findLandingSlot(const Pyramid& pyramid, float x, float y, float z, int colour);
