// The free bubble's colours, its set-up and where it is put out after a drop.
#include "game/carry_bubble.h"
#include "game/game_state.h"
#include "game/random.h"
#include "logic/game_checks.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {
// Checks the free bubble held in the shared game state: the material each colour type selects,
// what placing it changes or keeps, and where a put-out leaves it. The functions under test write
// into game.carryBubble, and the tests read the result back from that same object. The fixture
// swaps in a default-constructed bubble before and after each test, so none depends on what ran
// earlier. The two put-out tests rely on the clock's second and retry when it changes under them.
class CarryBubbleTest : public ::testing::Test {
protected:
    void SetUp() override { game.carryBubble = CarryBubble{}; }
    void TearDown() override { game.carryBubble = CarryBubble{}; }
};

// Compares channel by channel, so a failure tells which one differs. The failure is reported at
// these lines, not at the call, which is why the looping tests add a trace of the type.
void expectColour(const float actual[4], float r, float g, float b, float a)
{
    EXPECT_FLOAT_EQ(actual[0], r);
    EXPECT_FLOAT_EQ(actual[1], g);
    EXPECT_FLOAT_EQ(actual[2], b);
    EXPECT_FLOAT_EQ(actual[3], a);
}

struct ColourRow {
    int type;
    float diffuse[4];
    float ambient[4];
};

TEST_F(CarryBubbleTest, EachColourTypeSetsItsMaterial)
{
    // Four thirds in float precision: the ambient goes above 1 in the channels the diffuse lights,
    // while alpha stays 1.
    const float glow = 1.3333334f;
    const ColourRow rows[] = {
        {1, {1, 0, 0, 1}, {glow, 0, 0, 1}}, {2, {0, 1, 0, 1}, {0, glow, 0, 1}},
        {3, {0, 0, 1, 1}, {0, 0, glow, 1}}, {4, {1, 0, 1, 1}, {glow, 0, glow, 1}},
        {5, {1, 1, 0, 1}, {glow, glow, 0, 1}}, {6, {0, 1, 1, 1}, {0, glow, glow, 1}},
    };
    for (const ColourRow& row : rows) {
        SCOPED_TRACE(row.type);
        setBubbleColour(row.type);
        EXPECT_EQ(game.carryBubble.colour, row.type);
        expectColour(game.carryBubble.diffuse, row.diffuse[0], row.diffuse[1], row.diffuse[2], row.diffuse[3]);
        expectColour(game.carryBubble.ambient, row.ambient[0], row.ambient[1], row.ambient[2], row.ambient[3]);
        expectColour(game.carryBubble.specular, 0.3f, 0.3f, 0.3f, 1.0f);
    }
}

TEST_F(CarryBubbleTest, MaterialsStayZeroUntilTheFirstColour)
{
    // No colour has been set since SetUp, so placing the bubble must not fill in a material by
    // itself.
    initCarryBubble(-2.0f, 0.0f, 0.0f);
    expectColour(game.carryBubble.diffuse, 0, 0, 0, 0);
    expectColour(game.carryBubble.ambient, 0, 0, 0, 0);
    expectColour(game.carryBubble.specular, 0, 0, 0, 0);
    EXPECT_EQ(game.carryBubble.colour, 0);
}

TEST_F(CarryBubbleTest, ATypeOutsideOneToSixKeepsTheColoursButSetsTheSpecular)
{
    // The neighbours of both ends of the range 1 to 6, and a negative type.
    for (const int type : {0, 7, -1}) {
        SCOPED_TRACE(type);
        game.carryBubble = CarryBubble{};
        // Type 3 leaves a known blue material, so the checks below can tell kept colours from
        // cleared ones.
        setBubbleColour(3);
        // Spoils the specular that type 3 has just set; without this, 0.3 could simply be left
        // over from that call.
        game.carryBubble.specular[0] = 0.9f;
        setBubbleColour(type);
        EXPECT_EQ(game.carryBubble.colour, type);
        expectColour(game.carryBubble.diffuse, 0, 0, 1, 1);
        expectColour(game.carryBubble.ambient, 0, 0, 1.3333334f, 1);
        expectColour(game.carryBubble.specular, 0.3f, 0.3f, 0.3f, 1.0f);
    }
}

TEST_F(CarryBubbleTest, InitPlacesAFreeBubbleWithItsNameAndRadius)
{
    // Both fields start away from their defaults: carried must be cleared, while colour 4 must
    // survive.
    game.carryBubble.carried = true;
    game.carryBubble.colour = 4;
    initCarryBubble(-2.0f, 0.5f, 3.0f);
    EXPECT_FLOAT_EQ(game.carryBubble.x, -2.0f);
    EXPECT_FLOAT_EQ(game.carryBubble.y, 0.5f);
    EXPECT_FLOAT_EQ(game.carryBubble.z, 3.0f);
    EXPECT_EQ(game.carryBubble.selectionName, 10);
    EXPECT_FLOAT_EQ(game.carryBubble.radius, 0.5f);
    EXPECT_FALSE(game.carryBubble.carried);
    EXPECT_EQ(game.carryBubble.colour, 4);
}

TEST_F(CarryBubbleTest, PutOutDrawsColourThenXThenZFromTheClockSeed)
{
    for (;;) {
        // Lifted off the ground first, so the check for y of 0 shows that the put-out itself
        // resets the height.
        game.carryBubble.y = 2.0f;
        const std::time_t before = std::time(nullptr);
        putBubbleOut();
        if (std::time(nullptr) != before) continue;  // straddled a second: try again

        // Replays the put-out's own draws from the same seed. The order colour, x, z matters,
        // since each draw moves the generator on.
        seedRandom(static_cast<unsigned>(before));
        const int colour = drawRandom() % 6 + 1;
        const int tx = (drawRandom() % 200) / 10;
        const int tz = (drawRandom() % 200) / 10;
        EXPECT_EQ(game.carryBubble.colour, colour);
        // The ternary skips the span between -1 and 21: a draw of 95 modulo 200 gives tx 9 and x
        // -1, while 100 gives tx 10 and x 21. The whole range is -10 to -1 and 21 to 30.
        EXPECT_FLOAT_EQ(game.carryBubble.x, static_cast<float>(tx < 10 ? tx - 10 : tx + 11));
        EXPECT_FLOAT_EQ(game.carryBubble.z, static_cast<float>(tz < 10 ? tz - 10 : tz + 11));
        EXPECT_FLOAT_EQ(game.carryBubble.y, 0.0f);
        EXPECT_TRUE(offThePyramid(game.carryBubble.x)) << game.carryBubble.x;
        EXPECT_TRUE(offThePyramid(game.carryBubble.z)) << game.carryBubble.z;
        return;
    }
}

TEST_F(CarryBubbleTest, TwoPutOutsInTheSameSecondGiveTheSameBubble)
{
    for (;;) {
        const std::time_t before = std::time(nullptr);
        putBubbleOut();
        const CarryBubble first = game.carryBubble;
        putBubbleOut();
        // Read after both calls: if the second is still the same, both put-outs saw the same clock
        // value.
        if (std::time(nullptr) != before) continue;
        EXPECT_EQ(game.carryBubble.colour, first.colour);
        EXPECT_FLOAT_EQ(game.carryBubble.x, first.x);
        EXPECT_FLOAT_EQ(game.carryBubble.z, first.z);
        return;
    }
}
}  // namespace
