// The pyramid's bubbles: building the ten levels and the whole-pyramid operations.
#include "game/pyramid.h"

#include "game/bubble.h"
#include "game/random.h"

#include <algorithm>
#include <utility>

Pyramid::Pyramid(WithoutMeshes, const GameRules& gameRules) : rules(gameRules) { seedAndBuildBubbles(); }

Vec3f Pyramid::cagedFishPlace() const
{
    return {static_cast<float>(fishX), static_cast<float>(fishY), static_cast<float>(fishZ)};
}

Pyramid Pyramid::ruleCopy() const
{
    Pyramid copy{RuleOnly{}};
    copy.bubbles = bubbles;
    copy.spacing = spacing;
    copy.groupCount = groupCount;
    copy.cleared = cleared;
    copy.endSequence = endSequence;
    copy.standingLevels = standingLevels;
    copy.rules = rules;
    return copy;
}

int Pyramid::countLiveBubbles() const
{
    int live = 0;
    for (const Wavorin::PyramidBubble& bubble : bubbles)
        if (bubble.colour > 0) ++live;
    return live;
}

void Pyramid::clearVisitedMarks()
{
    for (Wavorin::PyramidBubble& bubble : bubbles) bubble.visited = false;
}

void Pyramid::clearPyramid()
{
    cleared = true;
    for (Wavorin::PyramidBubble& bubble : bubbles) bubble.colour = 0;
    endSequence = true;
}

// Seeded from the clock, so two games started in the same second get the same pyramid.
void Pyramid::seedAndBuildBubbles()
{
    seedRandomFromClock();
    buildBubbles();
    clearVisitedMarks();
}

// Each level rests in the hollows of the one below: half a step higher and shifted half a step.
// One random draw per bubble in insertion order, so a given seed always gives the same colours.
void Pyramid::buildBubbles()
{
    bubbles.reserve(pyramidBubbleCount);
    for (int level = 0; level < pyramidLevels; ++level) {
        const int side = pyramidLevels - level;
        const float height = static_cast<float>(level) * 0.5f;
        for (int row = 0; row < side; ++row) {
            for (int column = 0; column < side; ++column) {
                Wavorin::PyramidBubble bubble;
                bubble.colour = drawRandom() % rules.bubbleColours + 1;
                bubble.x = (static_cast<float>(row) + height) * spacing;
                bubble.y = height * spacing;
                bubble.z = (static_cast<float>(column) + height) * spacing;
                bubbles.push_back(bubble);
            }
        }
    }
}

void Pyramid::startAgain(const GameRules& gameRules)
{
    // Built as at the program's start, seeding the generator the same way; only the loaded meshes
    // carry over, the door's corners put back shut.
    Pyramid fresh{WithoutMeshes{}, gameRules};
    fresh.trapdoorMesh = std::move(trapdoorMesh);
    fresh.cagedFishMesh = std::move(cagedFishMesh);
    fresh.shutTrapdoorCorners = std::move(shutTrapdoorCorners);
    std::copy(fresh.shutTrapdoorCorners.begin(), fresh.shutTrapdoorCorners.end(), fresh.trapdoorMesh.vertices.begin());
    *this = std::move(fresh);
}

BubbleColour newBubbleColour(int draw, const Pyramid& standing)
{
    const int colours = standing.rules.bubbleColours;
    if (standing.rules.newBubbleColour == NewBubbleColour::onPyramid) {
        bool held[bubbleColourCount + 1] = {};
        for (const Wavorin::PyramidBubble& bubble : standing.bubbles)
            if (bubble.colour >= 1 && bubble.colour <= bubbleColourCount) held[bubble.colour] = true;
        BubbleColour heldColours[bubbleColourCount];
        int heldCount = 0;
        for (BubbleColour colour = 1; colour <= bubbleColourCount; ++colour)
            if (held[colour]) heldColours[heldCount++] = colour;
        if (heldCount > 0) return heldColours[draw % heldCount];
    }
    return draw % colours + 1;
}
