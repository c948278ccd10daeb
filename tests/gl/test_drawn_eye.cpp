// The frame draws from the eye pulled in out of the bubbles, its frustum planes with it, while the
// camera that movement and the pick use stays; in open water the frame's matrices are the camera's own.
#include "app/drawn_eye.h"
#include "game/game_state.h"
#include "game/pyramid.h"
#include "gl/game_views.h"
#include "render/drawing_state.h"
#include "render/frustum.h"

#include <gtest/gtest.h>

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

class DrawnEye : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadGameForViews(); }
    void SetUp() override
    {
        saved = SavedGameState{};
        lyingBubble = setUpViews();
    }
    void TearDown() override
    {
        restoreGameState(saved);
        onReshape(testWindowWidth, testWindowHeight);
    }
    SavedGameState saved;
    CarryBubble lyingBubble;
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
