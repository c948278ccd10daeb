// The frame draws from the eye pulled in out of the bubbles, its frustum planes with it, while the
// camera that movement and the pick use stays; in open water the frame's matrices are the camera's own.
#include "app/drawn_eye.h"
#include "game/game_state.h"
#include "app/picking.h"
#include "game/pyramid.h"
#include "gl/game_views.h"
#include "render/drawing_state.h"
#include "render/frustum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {
void lookAtMatrix(const Vec3f& eye, const Camera& view, float matrix[16])
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    gluLookAt(eye.x, eye.y, eye.z, view.centre.x, view.centre.y, view.centre.z, view.up.x, view.up.y, view.up.z);
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
    glPopMatrix();
}

bool sameMatrix(const float a[16], const float b[16])
{
    for (int i = 0; i < 16; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// The near plane of the projection in force, from its depth terms.
float loadedNear()
{
    float projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    return projection[14] / (projection[10] - 1.0f);
}

class DrawnEye : public GameViewTest {
protected:
    void TearDown() override
    {
        GameViewTest::TearDown();
        onReshape(testWindowWidth, testWindowHeight);
    }
};
}  // namespace

TEST_F(DrawnEye, AnEyeInABubbleIsDrawnPulledInAndOpenWaterAsTheCamera)
{
    // A bottom bubble of the pyramid, scene coordinates.
    const Wavorin::PyramidBubble& bottom = game.pyramid.bubbles.front();
    const Vec3f inBubble{bottom.x + pyramidSceneX, bottom.y, bottom.z};
    struct Case {
        const char* name;
        ViewCase view;
        bool pulledIn;
    } cases[] = {
        {"the start view", {"start", {0, 0, 5}, {0, 0, 0}}, false},
        {"open water facing the pyramid", {"open", {-4, 3, 4.5f}, {1, 2, 4.5f}}, false},
        {"the eye inside a pyramid bubble", {"inside", inBubble, {inBubble.x - 5.0f, inBubble.y, inBubble.z}}, true},
        {"the eye inside the free bubble",
         {"free", {lyingBubble.x, lyingBubble.y, lyingBubble.z}, {lyingBubble.x, lyingBubble.y, lyingBubble.z - 5.0f}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepareView(c.view, true, lyingBubble);
        const Camera before = game.camera;
        drawFrame();
        // Movement and the pick keep the camera's own eye.
        EXPECT_EQ(game.camera.eye.x, before.eye.x);
        EXPECT_EQ(game.camera.eye.z, before.eye.z);
        float frame[16], own[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, frame);
        lookAtMatrix(game.camera.eye, game.camera, own);
        EXPECT_EQ(sameMatrix(frame, own), !c.pulledIn);
        const DrawnView expected =
            drawnView(game.camera, bubbleBalls(game.pyramid, game.carryBubble),
                      static_cast<float>(testWindowWidth) / static_cast<float>(testWindowHeight));
        float drawn[16];
        lookAtMatrix(expected.eye, game.camera, drawn);
        EXPECT_TRUE(sameMatrix(frame, drawn));
        EXPECT_NEAR(loadedNear(), expected.nearPlane, 1e-4f);
        if (c.pulledIn) {
            // The frustum's near plane stands in front of the drawn eye, not the camera's.
            const float* near = drawing.frustumPlanes.plane[5];
            const float atDrawn = near[0] * expected.eye.x + near[1] * expected.eye.y + near[2] * expected.eye.z + near[3];
            EXPECT_NEAR(atDrawn, -expected.nearPlane, 0.05f);
        }
    }
    // Back in open water the usual projection comes back.
    prepareView({"start", {0, 0, 5}, {0, 0, 0}}, true, lyingBubble);
    drawFrame();
    EXPECT_NEAR(loadedNear(), 1.0f, 1e-5f);
}

namespace {
// The hit records of a pick at the window centre from the view.
std::vector<std::uint32_t> pickCentre()
{
    std::vector<std::uint32_t> buffer(selectionBufferWords);
    beginPickFrame(testWindowWidth / 2, testWindowHeight / 2, buffer.data());
    drawFrame();
    buffer.push_back(static_cast<std::uint32_t>(endPickFrame()));
    glMatrixMode(GL_MODELVIEW);
    return buffer;
}
}  // namespace

// The fish against the pyramid's west side, looking away from it and a little aside: the camera's eye
// lies inside the pyramid and no eye on the line to the fish sees it past the bubbles. The picture
// leaves those bubbles out: nothing stands in front of the fish, which is at the screen centre. The
// pick, from the camera's own eye, is the same pick as after an open-water frame.
TEST_F(DrawnEye, AgainstThePyramidTheCentreShowsTheFishAndThePickKeepsEveryBubble)
{
    const ViewCase against{"against", {9.35f, 0.0f, 2.507f}, {4.45f, 0.0f, 3.5f}};
    prepareView({"start", {0, 0, 5}, {0, 0, 0}}, true, lyingBubble);
    drawFrame();
    prepareView(against, true, lyingBubble);
    const std::vector<std::uint32_t> pickAfterOpenWater = pickCentre();

    prepareView(against, true, lyingBubble);
    const DrawnView expected =
        drawnView(game.camera, bubbleBalls(game.pyramid, game.carryBubble),
                  static_cast<float>(testWindowWidth) / static_cast<float>(testWindowHeight));
    ASSERT_FALSE(expected.leftOut.empty()) << "the pose should need bubbles left out";
    drawFrame();
    // Every pixel where the fish's ball shows (most of it, round the screen centre) holds nothing
    // nearer than the ball's front: the fish, or what lies behind it, no bubble in front of it or cut
    // open by the near plane.
    const float toFish = length(minus(game.camera.centre, expected.eye));
    const float tanHalfHeight = std::tan(viewFieldOfViewDegrees * 0.5f * 3.14159265f / 180.0f);
    const float ballOnScreen = std::tan(std::asin(playerFishRadius / toFish)) / tanHalfHeight * testWindowHeight * 0.5f;
    std::vector<float> depths(static_cast<std::size_t>(testWindowWidth) * testWindowHeight);
    glReadPixels(0, 0, testWindowWidth, testWindowHeight, GL_DEPTH_COMPONENT, GL_FLOAT, depths.data());
    const float n = expected.nearPlane, f = 100.0f;
    float nearest = f, atCentre = f;
    int nearestX = 0, nearestY = 0;
    for (int y = 0; y < testWindowHeight; ++y)
        for (int x = 0; x < testWindowWidth; ++x) {
            const float dx = static_cast<float>(x - testWindowWidth / 2), dy = static_cast<float>(y - testWindowHeight / 2);
            if (dx * dx + dy * dy > 0.8f * 0.8f * ballOnScreen * ballOnScreen) continue;
            const float depth = depths[static_cast<std::size_t>(y) * testWindowWidth + x];
            const float ahead = 2.0f * f * n / (f + n - (2.0f * depth - 1.0f) * (f - n));
            if (ahead < nearest) {
                nearest = ahead;
                nearestX = x;
                nearestY = y;
            }
            if (dx * dx + dy * dy <= 16.0f) atCentre = std::min(atCentre, ahead);
        }
    EXPECT_GT(nearest, toFish - playerFishRadius - 0.01f)
        << "something stands in front of the fish at (" << nearestX << ", " << nearestY << ")";
    // And the fish is there: the nearest surface at the centre lies inside its ball.
    EXPECT_LT(atCentre, toFish + playerFishRadius);

    prepareView(against, true, lyingBubble);
    EXPECT_EQ(pickCentre(), pickAfterOpenWater);
}
