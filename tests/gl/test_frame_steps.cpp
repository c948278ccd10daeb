// The frame's own steps of the world: the fish's keyframes in the two textured passes, the caustics
// once, and the end sequence once per drawing of the pyramid, so three a frame and none while culled.
#include "app/frame.h"
#include "assets/fish_animation.h"
#include "core/frame_clock.h"
#include "game/game_state.h"
#include "game/pyramid.h"
#include "gl/game_views.h"
#include "platform/pointer.h"
#include "render/caustics.h"

#include <gtest/gtest.h>

namespace {
class FrameSteps : public GameViewTest {
protected:
    void SetUp() override
    {
        savedPyramid = game.pyramid;
        GameViewTest::SetUp();
    }
    void TearDown() override
    {
        GameViewTest::TearDown();
        game.pyramid = savedPyramid;
        restartFishAnimation();
        restartCaustics();
    }

    // One frame from a view with the pyramid in front of the eye or behind it, with culling on.
    void drawFrameLooking(bool atPyramid)
    {
        ViewCase view{};
        view.eye = atPyramid ? Vec3f{-4.0f, 3.0f, 4.0f} : Vec3f{-20.0f, 1.0f, 4.0f};
        view.centre = atPyramid ? Vec3f{0.0f, 1.0f, 4.0f} : Vec3f{-30.0f, 1.0f, 4.0f};
        view.culling = true;
        prepareView(view, true, lyingBubble);
        restartFishAnimation();
        restartCaustics();
        game.pyramid.endSequence = true;
        game.pyramid.trapdoorAngle = 0;
        frameTime.frameDelta = 0.1f;
        focused = windowHasFocus();
        drawFrame();
    }

    Pyramid savedPyramid;
    bool focused = false;
};

TEST_F(FrameSteps, ThreeEndStepsAFrameNoneWhileThePyramidIsCulledAndTheAnimationsStepByThePassesThatShowThem)
{
    for (const bool atPyramid : {true, false}) {
        SCOPED_TRACE(atPyramid);
        drawFrameLooking(atPyramid);
        if (!focused) GTEST_SKIP() << "the test window has no keyboard focus: the world stands still";
        EXPECT_EQ(game.pyramid.trapdoorAngle, atPyramid ? 3 : 0);
        // Two textured passes at 8 units a second by the previous frame's 0.1 s.
        EXPECT_FLOAT_EQ(fishAnimation.fishFrameTimer, 1.6f);
        // One caustics step at 10 units a second.
        EXPECT_FLOAT_EQ(causticsAnimation.causticsTimer, 1.0f);
    }
}
}  // namespace
