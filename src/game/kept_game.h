// The game in progress and the bests as the player's data folder keeps them: plain text with a
// format version, read back only when every line is whole, in range and checked.
#pragma once

#include "core/camera_pose.h"
#include "core/settings.h"
#include "game/bubble.h"
#include "game/carry_bubble.h"
#include "game/pyramid.h"
#include "game/session.h"

#include <string>
#include <vector>

// The format this game writes; it reads this one and every older one it knows.
constexpr int keptGameFormat = 1;
constexpr int bestsFormat = 1;
// Neither file is ever larger than this; a longer one is refused before it is read whole.
constexpr std::size_t largestKeptFile = 8u << 20;
// The pyramid's entries: the 385 built and one per accepted drop, far beyond any game played.
constexpr std::size_t mostKeptBubbles = 100000;

struct KeptBubble {
    BubbleColour colour = 0;  // 0: an emptied slot
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

// What continuing a game needs; animations, particles and bursts start afresh.
struct KeptGame {
    GameRules rules;
    std::vector<KeptBubble> bubbles;  // every entry, the appended ones too, in list order
    int standingLevels = pyramidLevels;
    bool cleared = false;
    bool endSequence = false;
    int trapdoorAngle = 0;
    double fishX = 9.0, fishY = -2.5, fishZ = 4.0;
    double fishSpin = 0.0;
    bool fishLeftCage = false;
    BubbleColour freeColour = 0;
    float freeX = 0.0f, freeY = 0.0f, freeZ = 0.0f;
    float freeRadius = 0.0f;
    bool carried = false;
    Camera camera;
    int drops = 0;
    float seconds = 0.0f;
    float playSeconds = 0.0f;

    bool operator==(const KeptGame& other) const;
};

// The game in progress as it is now.
KeptGame keptGameOf(const Pyramid& standing, const CarryBubble& bubble, const Camera& view,
                    const GameSession& course);

std::string keptGameText(const KeptGame& game);

// A reading gives what was read, or why the text is refused, in one line.
template <typename Value>
struct Reading {
    bool read = false;
    Value value;
    std::string refusal;
};
Reading<KeptGame> readKeptGameText(const std::string& text);

// Per set of rules, the fewest drops and the shortest time of a won game (not always the same game).
struct Best {
    GameRules rules;
    int fewestDrops = 0;
    float shortestSeconds = 0.0f;
};
using Bests = std::vector<Best>;

// nullptr when no game under these rules has been won.
const Best* bestFor(const Bests& bests, const GameRules& rules);
// Counts a won game in; says which of the two it beat (the first win beats both).
struct BestsBeaten {
    bool drops = false;
    bool time = false;
};
BestsBeaten countWin(Bests& bests, const GameRules& rules, int drops, float seconds);

std::string bestsText(const Bests& bests);
Reading<Bests> readBestsText(const std::string& text);

// The text closed by its check line, as both files end: for whoever writes one by hand.
std::string withCheckLine(std::string text);

// The whole file at path, at most largest bytes; false when it cannot be read or is larger. The one
// place the kept files are read from disk.
bool readKeptFile(const std::string& path, std::size_t largest, std::string& text);
