// The rule of the game: place a dropped bubble in the pyramid and remove its group of one colour.
#include "game/pyramid.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
using Wavorin::PyramidBubble;

// Bubbles touch when their centres are at most one spacing apart.
bool within(const PyramidBubble& bubble, float x, float y, float z, float reach)
{
    const float dx = bubble.x - x;
    const float dy = bubble.y - y;
    const float dz = bubble.z - z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= reach;
}

// An emptied slot keeps its entry after it has been filled again; the filling bubble sits at exactly
// the same centre, so an emptied entry with a live bubble on its centre is not a hole any more.
bool slotTaken(const std::vector<PyramidBubble>& bubbles, const PyramidBubble& slot)
{
    for (const PyramidBubble& bubble : bubbles)
        if (bubble.colour > 0 && bubble.x == slot.x && bubble.y == slot.y && bubble.z == slot.z) return true;
    return false;
}

constexpr std::array<float, 3> missedDrop = {-1.0f, -1.0f, -1.0f};
constexpr int holeGroupToRemove = 3;
constexpr int topGroupToRemove = 2;
}  // namespace

std::array<float, 3> Pyramid::dropOnPyramid(float x, float y, float z, int colour)
{
    const float s = spacing;
    const float px = x - pyramidSceneX;

    // The column: every entry, emptied or not, inside the open square of side s around the drop point.
    std::vector<PyramidBubble> column;
    for (const PyramidBubble& bubble : bubbles)
        if (px - s / 2 < bubble.x && bubble.x < px + s / 2 && z - s / 2 < bubble.z && bubble.z < z + s / 2)
            column.push_back(bubble);
    if (column.empty()) return missedDrop;

    PyramidBubble placed;
    placed.colour = colour;
    int groupToRemove = topGroupToRemove;
    bool filledHole = false;
    for (const PyramidBubble& slot : column) {
        if (slot.colour == 0 && within(slot, px, y, z, s) && !slotTaken(bubbles, slot)) {
            placed.x = slot.x;
            placed.y = slot.y;
            placed.z = slot.z;
            groupToRemove = holeGroupToRemove;
            filledHole = true;
            break;
        }
    }
    if (!filledHole) {
        const PyramidBubble* top = &column.front();
        for (const PyramidBubble& entry : column)
            if (entry.y > top->y) top = &entry;
        placed.x = top->x;
        placed.y = top->y + s;
        placed.z = top->z;
    }

    bubbles.push_back(placed);
    countGroup(placed.x, placed.y, placed.z, colour);
    clearVisitedMarks();
    if (groupCount >= groupToRemove) {
        removeGroup(placed.x, placed.y, placed.z, colour);
        // Whichever way the last bubbles go, an empty pyramid ends the game.
        if (countLiveBubbles() == 0) clearPyramid();
    }
    // A placement alone can raise the levels that stand (a bubble above them, or one refilling a
    // level left standing empty), so the swim probes must know at once.
    recountStandingLevels();
    groupCount = 0;
    clearVisitedMarks();
    return {placed.x, placed.y, placed.z};
}

// Stops early once two are found: callers up the recursion still add what their own loops find,
// so the count reaches at most 3, which is all the rule needs to know.
void Pyramid::countGroup(float x, float y, float z, int colour)
{
    for (std::size_t i = 0; i < bubbles.size(); ++i) {
        PyramidBubble& bubble = bubbles[i];
        if (bubble.visited || bubble.colour != colour || !within(bubble, x, y, z, spacing)) continue;
        bubble.visited = true;
        ++groupCount;
        if (groupCount >= 2) return;
        countGroup(bubble.x, bubble.y, bubble.z, bubble.colour);
    }
}

void Pyramid::removeGroup(float x, float y, float z, int colour)
{
    for (std::size_t i = 0; i < bubbles.size(); ++i) {
        PyramidBubble& bubble = bubbles[i];
        if (bubble.visited || bubble.colour != colour || !within(bubble, x, y, z, spacing)) continue;
        bubble.visited = true;
        bubble.colour = 0;
        removeGroup(bubble.x, bubble.y, bubble.z, colour);
    }
}

// A level stands while it or any level above it holds a live bubble: bubbles do not fall, so one
// left high up keeps every step below it. A bubble placed above the apex counts as the top level.
void Pyramid::recountStandingLevels()
{
    standingLevels = 0;
    for (const PyramidBubble& bubble : bubbles) {
        if (bubble.colour <= 0) continue;
        const int level = std::min(static_cast<int>(bubble.y / (spacing * 0.5f)), pyramidLevels - 1);
        standingLevels = std::max(standingLevels, level + 1);
    }
}
