// Dropping the carried bubble on the game's pyramid: refused, accepted, and the drop that clears it.
#include "app/game_flow.h"
#include "core/frame_clock.h"
#include "game/carry_bubble.h"
#include "game/game_state.h"
#include "game/pyramid.h"
#include "game/session.h"
#include "logic/game_checks.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {
using Wavorin::PyramidBubble;

// Runs each drop on the shared game object, starting from a full pyramid and a carried bubble of
// colour 3. The pyramid and bubble are saved first and put back afterwards; the session is not, so
// tests that count drops reset it themselves.
class DropTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedPyramid = game.pyramid;
        savedBubble = game.carryBubble;
        glRenderMode(GL_RENDER);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Only the bubbles are taken from the fresh pyramid, so the game's own pyramid keeps the
        // meshes it has.
        const Pyramid fresh{Pyramid::WithoutMeshes{}};
        game.pyramid.bubbles = fresh.bubbles;
        game.pyramid.cleared = false;
        game.pyramid.endSequence = false;
        game.pyramid.trapdoorAngle = 0;
        game.pyramid.standingLevels = pyramidLevels;
        initCarryBubble(0.0f, 0.0f, 0.0f);
        setBubbleColour(3);
        game.carryBubble.carried = true;
    }
    void TearDown() override
    {
        game.pyramid = savedPyramid;
        game.carryBubble = savedBubble;
    }

    void carryTo(float x, float y, float z)
    {
        game.carryBubble.x = x;
        game.carryBubble.y = y;
        game.carryBubble.z = z;
    }

    Pyramid savedPyramid;
    CarryBubble savedBubble;
};

TEST_F(DropTest, ADropBesideThePyramidIsRefusedAndTheBubbleStaysCarried)
{
    game.session = GameSession{};
    // Scene x is pyramid x plus 5, so 4.4 and 14.6 mean -0.6 and 9.6, just past the outer bubbles
    // at 0 and 9.
    for (const float x : {-2.0f, 4.4f, 14.6f}) {
        carryTo(x, 1.0f, 4.0f);
        answerDropClick(frameTime.lastFrameTime);
        EXPECT_TRUE(game.carryBubble.carried);
        EXPECT_EQ(game.pyramid.bubbles.size(), 385u);
        EXPECT_FLOAT_EQ(game.carryBubble.x, x);
        EXPECT_EQ(game.carryBubble.colour, 3);
    }
    EXPECT_EQ(game.session.drops, 0) << "a refused drop is no drop of the game's";
}

TEST_F(DropTest, AnAcceptedDropHandsTheColourOverAndPutsANewBubbleOut)
{
    game.session = GameSession{};
    // Here 14.2 means pyramid x 9.2, which is near enough to settle at 9, and the bubble comes to
    // rest at height 1.
    carryTo(14.2f, 2.0f, 9.2f);
    answerDropClick(frameTime.lastFrameTime);
    EXPECT_EQ(game.session.drops, 1) << "the win counts it";
    ASSERT_EQ(game.pyramid.bubbles.size(), 386u);
    EXPECT_FLOAT_EQ(game.pyramid.bubbles.back().x, 9.0f);
    EXPECT_FLOAT_EQ(game.pyramid.bubbles.back().y, 1.0f);
    EXPECT_FALSE(game.carryBubble.carried);
    // Only 1 to 6 are live colours; 0 and 7 stand for empty slots.
    EXPECT_GE(game.carryBubble.colour, 1);
    EXPECT_LE(game.carryBubble.colour, 6);
    EXPECT_FLOAT_EQ(game.carryBubble.y, 0.0f);
    EXPECT_TRUE(offThePyramid(game.carryBubble.x)) << game.carryBubble.x;
    EXPECT_TRUE(offThePyramid(game.carryBubble.z)) << game.carryBubble.z;
    EXPECT_FLOAT_EQ(game.carryBubble.radius, 0.5f);
    EXPECT_EQ(game.pyramid.trapdoorAngle, 0);
}

TEST_F(DropTest, TheClearingDropMakesTheBubbleVanishAndOpensTheDoorAtOnce)
{
    // The dropped bubble has the same colour as the only one left, and scene x 5 puts it right
    // above pyramid x 0, so the drop clears the pyramid.
    game.pyramid.bubbles = {PyramidBubble{3, 0.0f, 0.0f, 0.0f, false}};
    carryTo(5.0f, 2.0f, 0.0f);
    answerDropClick(frameTime.lastFrameTime);
    EXPECT_TRUE(game.pyramid.cleared);
    EXPECT_FALSE(game.carryBubble.carried);
    // Radius 0 hides the bubble. Colour and position stay as they were, which shows that no new
    // bubble was put out.
    EXPECT_FLOAT_EQ(game.carryBubble.radius, 0.0f);
    EXPECT_EQ(game.carryBubble.colour, 3);
    EXPECT_FLOAT_EQ(game.carryBubble.x, 5.0f);
    EXPECT_FLOAT_EQ(game.carryBubble.y, 2.0f);
    EXPECT_EQ(game.pyramid.trapdoorAngle, 1) << "the drop's own drawing takes the first trapdoor step";
}
}  // namespace
