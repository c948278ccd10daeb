// Dropping the carried bubble on the game's pyramid: refused, accepted, and the drop that clears it.
#include "app/game_flow.h"
#include "core/frame_clock.h"
#include "game/carry_bubble.h"
#include "game/pyramid.h"
#include "game/session.h"
#include "logic/game_checks.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {
using Wavorin::PyramidBubble;

class DropTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedPyramid = pyramid;
        savedBubble = carryBubble;
        glRenderMode(GL_RENDER);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const Pyramid fresh{Pyramid::WithoutMeshes{}};
        pyramid.bubbles = fresh.bubbles;
        pyramid.cleared = false;
        pyramid.endSequence = false;
        pyramid.trapdoorAngle = 0;
        pyramid.standingLevels = pyramidLevels;
        initCarryBubble(0.0f, 0.0f, 0.0f);
        setBubbleColour(3);
        carryBubble.carried = true;
    }
    void TearDown() override
    {
        pyramid = savedPyramid;
        carryBubble = savedBubble;
    }

    void carryTo(float x, float y, float z)
    {
        carryBubble.x = x;
        carryBubble.y = y;
        carryBubble.z = z;
    }

    Pyramid savedPyramid;
    CarryBubble savedBubble;
};

TEST_F(DropTest, ADropBesideThePyramidIsRefusedAndTheBubbleStaysCarried)
{
    session = GameSession{};
    for (const float x : {-2.0f, 4.4f, 14.6f}) {
        carryTo(x, 1.0f, 4.0f);
        answerDropClick(frameTime.lastFrameTime);
        EXPECT_TRUE(carryBubble.carried);
        EXPECT_EQ(pyramid.bubbles.size(), 385u);
        EXPECT_FLOAT_EQ(carryBubble.x, x);
        EXPECT_EQ(carryBubble.colour, 3);
    }
    EXPECT_EQ(session.drops, 0) << "a refused drop is no drop of the game's";
}

TEST_F(DropTest, AnAcceptedDropHandsTheColourOverAndPutsANewBubbleOut)
{
    session = GameSession{};
    carryTo(14.2f, 2.0f, 9.2f);
    answerDropClick(frameTime.lastFrameTime);
    EXPECT_EQ(session.drops, 1) << "the win counts it";
    ASSERT_EQ(pyramid.bubbles.size(), 386u);
    EXPECT_FLOAT_EQ(pyramid.bubbles.back().x, 9.0f);
    EXPECT_FLOAT_EQ(pyramid.bubbles.back().y, 1.0f);
    EXPECT_FALSE(carryBubble.carried);
    EXPECT_GE(carryBubble.colour, 1);
    EXPECT_LE(carryBubble.colour, 6);
    EXPECT_FLOAT_EQ(carryBubble.y, 0.0f);
    EXPECT_TRUE(offThePyramid(carryBubble.x)) << carryBubble.x;
    EXPECT_TRUE(offThePyramid(carryBubble.z)) << carryBubble.z;
    EXPECT_FLOAT_EQ(carryBubble.radius, 0.5f);
    EXPECT_EQ(pyramid.trapdoorAngle, 0);
}

TEST_F(DropTest, TheClearingDropMakesTheBubbleVanishAndOpensTheDoorAtOnce)
{
    pyramid.bubbles = {PyramidBubble{3, 0.0f, 0.0f, 0.0f, false}};
    carryTo(5.0f, 2.0f, 0.0f);
    answerDropClick(frameTime.lastFrameTime);
    EXPECT_TRUE(pyramid.cleared);
    EXPECT_FALSE(carryBubble.carried);
    EXPECT_FLOAT_EQ(carryBubble.radius, 0.0f);
    EXPECT_EQ(carryBubble.colour, 3);
    EXPECT_FLOAT_EQ(carryBubble.x, 5.0f);
    EXPECT_FLOAT_EQ(carryBubble.y, 2.0f);
    EXPECT_EQ(pyramid.trapdoorAngle, 1) << "the drop's own drawing takes the first trapdoor step";
}
}  // namespace
