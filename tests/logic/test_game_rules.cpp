// The rules a game is started with: how many colours the pyramid and the free bubble come in, and
// whether a new free bubble takes only colours the pyramid still holds.
#include "game/carry_bubble.h"
#include "game/game_state.h"
#include "game/pyramid.h"
#include "game/random.h"
#include "logic/game_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {
Pyramid pyramidFromSeed(unsigned seed, const GameRules& rules)
{
    Pyramid built{Pyramid::WithoutMeshes{}, rules};
    built.bubbles.clear();
    seedRandom(seed);
    built.buildBubbles();
    return built;
}

// Every entry emptied but those of the colours given.
Pyramid holding(const std::vector<BubbleColour>& kept, const GameRules& rules)
{
    Pyramid pyramid = pyramidFromSeed(7u, rules);
    for (Wavorin::PyramidBubble& bubble : pyramid.bubbles)
        if (std::find(kept.begin(), kept.end(), bubble.colour) == kept.end()) bubble.colour = 0;
    return pyramid;
}

// Six colours and any colour: the pyramid and every free bubble draw exactly as the game always has,
// whatever the pyramid holds.
TEST(GameRules, TheDefaultsDrawExactlyAsEver)
{
    const GameRules defaults;
    const Pyramid built = pyramidFromSeed(20270103u, defaults);
    seedRandom(20270103u);
    for (const Wavorin::PyramidBubble& bubble : built.bubbles) ASSERT_EQ(bubble.colour, drawRandom() % 6 + 1);
    for (const Pyramid& pyramid : {built, holding({2}, defaults), holding({}, defaults)})
        for (int draw = 0; draw <= randomMax; ++draw) ASSERT_EQ(newBubbleColour(draw, pyramid), draw % 6 + 1) << draw;
}

// With fewer colours both the pyramid's build and the free bubble's colour take the same count.
TEST(GameRules, FewerColoursBuildThePyramidAndTheFreeBubbleFromThemAlone)
{
    for (int colours = 3; colours <= 6; ++colours) {
        SCOPED_TRACE(colours);
        const GameRules rules{colours, NewBubbleColour::any};
        const Pyramid built = pyramidFromSeed(99u, rules);
        seedRandom(99u);
        std::set<int> seen;
        for (const Wavorin::PyramidBubble& bubble : built.bubbles) {
            ASSERT_EQ(bubble.colour, drawRandom() % colours + 1);
            seen.insert(bubble.colour);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), colours);
        for (int draw = 0; draw <= randomMax; ++draw) ASSERT_EQ(newBubbleColour(draw, built), draw % colours + 1);
    }
}

// On the pyramid: one draw picks, uniformly, among the colours still held in ascending order; with
// none held the colour is any of the rules' again.
TEST(GameRules, OnPyramidTakesTheDrawnOneOfTheColoursStillHeld)
{
    struct Case {
        int colours;
        std::vector<BubbleColour> held;
        std::vector<BubbleColour> byDraw;  // the colours of the draws 0, 1, 2, ...
    };
    const Case cases[] = {
        {6, {5, 2}, {2, 5, 2, 5}},
        {6, {6}, {6, 6, 6}},
        {4, {1, 3, 4}, {1, 3, 4, 1, 3, 4}},
        {4, {1, 2, 3, 4}, {1, 2, 3, 4, 1}},
        {3, {}, {1, 2, 3, 1}},
        {6, {}, {1, 2, 3, 4, 5, 6, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.colours << " colours, " << c.held.size() << " held");
        const Pyramid pyramid = holding(c.held, {c.colours, NewBubbleColour::onPyramid});
        for (std::size_t draw = 0; draw < c.byDraw.size(); ++draw)
            EXPECT_EQ(newBubbleColour(static_cast<int>(draw), pyramid), c.byDraw[draw]) << draw;
        // Over every possible draw each held colour comes as often as any other, give or take one.
        std::vector<int> counts(7, 0);
        for (int draw = 0; draw <= randomMax; ++draw) ++counts[newBubbleColour(draw, pyramid)];
        const std::vector<BubbleColour> expected =
            c.held.empty() ? std::vector<BubbleColour>{1, 2, 3, 4, 5, 6} : c.held;
        int fewest = randomMax + 1, most = 0;
        for (int colour = 1; colour <= 6; ++colour) {
            const bool allowed = std::find(expected.begin(), expected.end(), colour) != expected.end() &&
                                 colour <= c.colours;
            if (!allowed) {
                EXPECT_EQ(counts[colour], 0) << colour;
                continue;
            }
            fewest = std::min(fewest, counts[colour]);
            most = std::max(most, counts[colour]);
        }
        EXPECT_LE(most - fewest, 1);
    }
}

// The new colour is one draw whatever the rule, so the place after it is the same under both.
TEST(GameRules, APutOutBubbleTakesOneDrawForItsColourUnderEitherRule)
{
    const Pyramid saved = game.pyramid;
    for (const NewBubbleColour rule : {NewBubbleColour::any, NewBubbleColour::onPyramid}) {
        SCOPED_TRACE(rule == NewBubbleColour::any ? "any" : "on-pyramid");
        game.pyramid = holding({3, 5}, {6, rule});
        for (unsigned seed = 1; seed < 200; ++seed) {
            seedRandom(seed);
            const int colourDraw = drawRandom();
            const int xDraw = drawRandom();
            const int zDraw = drawRandom();
            seedRandom(seed);
            putStartingBubbleOut();
            EXPECT_EQ(game.carryBubble.colour, rule == NewBubbleColour::any ? colourDraw % 6 + 1 : colourDraw % 2 == 0 ? 3 : 5);
            // The next two draws after the colour are those putBubbleOut turns into the place.
            EXPECT_EQ(drawRandom(), xDraw);
            EXPECT_EQ(drawRandom(), zDraw);
        }
    }
    game.pyramid = saved;
    game.carryBubble = CarryBubble{};
}
}  // namespace
