// Small checks shared by the game's tests.
#pragma once

#include "game/pyramid.h"

#include <vector>

// Where a bubble put out after a drop may lie: whole places on either side of the pyramid.
inline bool offThePyramid(float place)
{
    const bool whole = place == static_cast<float>(static_cast<int>(place));
    return whole && ((place >= -10.0f && place <= -1.0f) || (place >= 21.0f && place <= 30.0f));
}

inline std::vector<int> coloursOf(const Pyramid& given)
{
    std::vector<int> colours;
    for (const Wavorin::PyramidBubble& bubble : given.bubbles) colours.push_back(bubble.colour);
    return colours;
}
