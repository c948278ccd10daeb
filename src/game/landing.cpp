// The landing slot: the drop rule run on a copy of the pyramid, compared with the original.
#include "game/landing.h"

#include <array>

LandingSlot findLandingSlot(const Pyramid& given, float x, float y, float z, int colour)
{
    LandingSlot slot;
    Pyramid trial = given.ruleCopy();
    const std::array<float, 3> placed = trial.dropOnPyramid(x, y, z, colour);
    // The drop's own test for a miss.
    if (placed[0] == -1.0f) return slot;
    slot.lands = true;
    slot.x = placed[0] + pyramidSceneX;
    slot.y = placed[1];
    slot.z = placed[2];
    for (std::size_t i = 0; i < given.bubbles.size(); ++i)
        if (given.bubbles[i].colour > 0 && trial.bubbles[i].colour == 0) slot.cleared.push_back(static_cast<int>(i));
    slot.droppedBubbleCleared = trial.bubbles.back().colour == 0;
    return slot;
}
