// Game length benchmark: how many drops a whole game takes under each set of rules, played with the
// game's own pyramid, colour and drop code by a greedy player, over many seeds. No window, no GL.
//   game_length [games]   (default 100 games per set of rules)
// The player always makes the best drop it can: it tries every column of the pyramid, on top and
// at each hole, and takes the one that removes the most bubbles, or else the one that puts the
// bubble beside most of its own colour, without covering a live bubble, as low as it can. The calendar clock moves on 3 to 12 s between drops, and
// every new free bubble is seeded from it as in play, so no two drops share a second. Useless
// bubbles go on top where they cover nothing, so the next of their colour takes them away.
#include "game/carry_bubble.h"
#include "game/game_state.h"
#include "game/pyramid.h"
#include "game/random.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

GameState game{Pyramid{Pyramid::WithoutMeshes{}}, {}, {}, {}, {}};

namespace {
// A game that has not ended after this many drops is counted as not won.
constexpr int mostDrops = 5000;
// The first game's calendar second; each game starts a day after the one before.
constexpr unsigned firstSecond = 1800000000u;
constexpr unsigned secondsApart = 86400u;

struct DropPoint {
    float x, y, z;  // scene coordinates
};

// Every column the pyramid has, on top (far above any hole) and at the height of each emptied slot.
std::vector<DropPoint> dropPoints(const Pyramid& played)
{
    std::map<std::pair<int, int>, std::vector<float>> holes;
    for (const Wavorin::PyramidBubble& bubble : played.bubbles) {
        std::vector<float>& column =
            holes[{static_cast<int>(std::lround(bubble.x * 2.0f)), static_cast<int>(std::lround(bubble.z * 2.0f))}];
        if (bubble.colour == 0) column.push_back(bubble.y);
    }
    std::vector<DropPoint> points;
    for (const auto& [place, heights] : holes) {
        const float x = static_cast<float>(place.first) * 0.5f + pyramidSceneX;
        const float z = static_cast<float>(place.second) * 0.5f;
        points.push_back({x, 1000.0f, z});
        for (const float y : heights) points.push_back({x, y, z});
    }
    return points;
}

// How good a drop is, compared field by field: the bubbles it removes; failing that, the bubbles of
// its colour it comes to touch (a group on the way); then whether it leaves every live bubble as
// open to a later drop on top as before (it is not put on top of one); then how low it lands.
struct DropScore {
    int removed = -1;
    int touching = 0;
    bool buriesNone = false;
    bool onTop = false;
    float height = 0.0f;

    bool betterThan(const DropScore& other) const
    {
        if (removed != other.removed) return removed > other.removed;
        if (touching != other.touching) return touching > other.touching;
        if (buriesNone != other.buriesNone) return buriesNone;
        if (onTop != other.onTop) return onTop;
        return height < other.height;
    }
};

DropScore scoreDrop(const Pyramid& trial, const std::array<float, 3>& placed, int colour, int removed, bool onTop)
{
    DropScore score;
    score.onTop = onTop;
    score.removed = removed;
    score.height = placed[1];
    score.buriesNone = true;
    if (removed > 0) return score;
    const float reach = trial.spacing * trial.spacing;
    for (const Wavorin::PyramidBubble& bubble : trial.bubbles) {
        if (bubble.colour <= 0) continue;
        const float dx = bubble.x - placed[0], dy = bubble.y - placed[1], dz = bubble.z - placed[2];
        if (bubble.colour == colour && dx * dx + dy * dy + dz * dz <= reach) ++score.touching;
        if (dx == 0.0f && dz == 0.0f && dy == -trial.spacing) score.buriesNone = false;
    }
    --score.touching;  // the placed bubble itself
    return score;
}

// The best drop for the free bubble's colour, tried on copies of the pyramid.
DropPoint bestDrop(const Pyramid& played, int colour)
{
    const int liveBefore = played.countLiveBubbles();
    DropPoint best{};
    DropScore bestScore;
    for (const DropPoint& point : dropPoints(played)) {
        Pyramid trial = played.ruleCopy();
        const std::array<float, 3> placed = trial.dropOnPyramid(point.x, point.y, point.z, colour);
        if (placed[0] == -1.0f) continue;
        const DropScore score = scoreDrop(trial, placed, colour, liveBefore + 1 - trial.countLiveBubbles(), point.y > 999.0f);
        if (bestScore.removed < 0 || score.betterThan(bestScore)) {
            best = point;
            bestScore = score;
        }
    }
    return best;
}

// One whole game from its start second: the drops it took, or mostDrops when it did not end.
int playGame(const GameRules& rules, unsigned startSecond, std::mt19937& clockSteps)
{
    game.pyramid = Pyramid{Pyramid::WithoutMeshes{}, rules};
    game.pyramid.bubbles.clear();
    seedRandom(startSecond);
    game.pyramid.buildBubbles();
    putStartingBubbleOut();
    std::uniform_int_distribution<unsigned> step(3u, 12u);
    unsigned second = startSecond;
    for (int drops = 1; drops <= mostDrops; ++drops) {
        const DropPoint point = bestDrop(game.pyramid, game.carryBubble.colour);
        game.pyramid.dropOnPyramid(point.x, point.y, point.z, game.carryBubble.colour);
        if (game.pyramid.cleared) return drops;
        second += step(clockSteps);
        putBubbleOutAt(second);
    }
    return mostDrops;
}

std::string rulesName(const GameRules& rules)
{
    return "bubble-colours=" + std::to_string(rules.bubbleColours) + " new-bubble-colour=" +
           (rules.newBubbleColour == NewBubbleColour::any ? "any" : "on-pyramid");
}

// The value below which the given share of the sorted values lie (nearest rank).
int percentile(const std::vector<int>& sorted, double share)
{
    const std::size_t rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(sorted.size())));
    return sorted[std::max<std::size_t>(rank, 1) - 1];
}
}  // namespace

int main(int argc, char** argv)
{
    const int games = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;

    const GameRules ruleSets[] = {{6, NewBubbleColour::any},       {6, NewBubbleColour::onPyramid},
                                  {4, NewBubbleColour::any},       {4, NewBubbleColour::onPyramid},
                                  {3, NewBubbleColour::onPyramid}};
    for (const GameRules& rules : ruleSets) {
        std::mt19937 clockSteps(12345u);
        std::vector<int> drops;
        int unfinished = 0;
        for (int gameIndex = 0; gameIndex < games; ++gameIndex) {
            drops.push_back(playGame(rules, firstSecond + static_cast<unsigned>(gameIndex) * secondsApart, clockSteps));
            if (drops.back() == mostDrops) ++unfinished;
        }
        std::sort(drops.begin(), drops.end());
        std::printf("%s: median %d drops, p90 %d, over %d games", rulesName(rules).c_str(), percentile(drops, 0.5),
                    percentile(drops, 0.9), games);
        if (unfinished > 0) std::printf(" (%d not won within %d drops)", unfinished, mostDrops);
        std::printf("\n");
        std::fflush(stdout);
    }
    return 0;
}
