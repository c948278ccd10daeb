// The caustics pass in a real context: multiplied onto the visible surfaces, raw with transparency
// off, its animation step, and the state it leaves.
#include "render/caustics.h"

#include "assets/scenery.h"
#include "assets/textures.h"
#include "core/settings.h"
#include "gl/effects_view.h"
#include "render/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {
class CausticsPass : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::copy(std::begin(scenery.causticTextures), std::end(scenery.causticTextures), savedTextures);
        causticsAnimation.causticsFrame = 10;
        causticsAnimation.causticsBackward = false;
        causticsAnimation.causticsTimer = 0.0f;
        // A bubble filling the middle of the view, four units ahead.
        placeBubble(0.0f, 0.0f, 0.0f, 1.5f);
        startEffectsFrame({0.0f, 0.0f, 4.0f}, {0.0f, 0.0f, 0.0f});
    }
    void TearDown() override
    {
        std::copy(std::begin(savedTextures), std::end(savedTextures), scenery.causticTextures);
        glDeleteTextures(1, &testTexture);
        clearKeyTable();
    }
    // Every caustics frame shows the same solid colour.
    void useCausticsColour(Rgb colour)
    {
        testTexture = makeSolidTexture(colour);
        for (int frame = firstCausticsFrame; frame <= lastCausticsFrame; ++frame) scenery.causticTextures[frame] = testTexture;
    }
    // The frame driver's steps around the caustics pass.
    static void runCausticsPass()
    {
        const bool transparencyOn = !settings.transparencyOff;
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_EQUAL);
        if (transparencyOn) {
            glBlendFunc(GL_ZERO, GL_SRC_COLOR);
            glEnable(GL_BLEND);
        }
        stepCausticsAnimation(frameTime.frameDelta);
        drawCausticsPass();
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        if (transparencyOn) glDisable(GL_BLEND);
    }

    // The plain scene, then the same frame once the caustics pass has run over it.
    static std::pair<FramePixels, FramePixels> sceneThenCaustics()
    {
        drawScene(0);
        FramePixels scene = readFrame();
        runCausticsPass();
        return {std::move(scene), readFrame()};
    }

    GLuint savedTextures[lastCausticsFrame + 1] = {};
    GLuint testTexture = 0;
};
}  // namespace

TEST_F(CausticsPass, MultipliesTheSceneByTheFrameAndNeverBrightens)
{
    useCausticsColour({128, 128, 128});
    const auto [scene, withCaustics] = sceneThenCaustics();

    int nearSurfacePixels = 0;
    for (int i = 0; i < scene.count(); ++i) {
        const Rgb before = scene.at(i), after = withCaustics.at(i);
        if (!scene.surfaceAt(i)) {
            ASSERT_TRUE(sameColour(before, after)) << "background pixel " << i << " changed";
            continue;
        }
        const int channelsBefore[3] = {before.r, before.g, before.b};
        const int channelsAfter[3] = {after.r, after.g, after.b};
        for (int c = 0; c < 3; ++c) ASSERT_LE(channelsAfter[c], channelsBefore[c]) << "pixel " << i << " brightened";
        // Near surfaces: half-grey texels halve every lit colour (fog tints them by a few percent;
        // farther away the fog colour takes over the texel).
        if (scene.eyeDepthAt(i) > 6.0) continue;
        ++nearSurfacePixels;
        for (int c = 0; c < 3; ++c) {
            ASSERT_NEAR(channelsAfter[c], channelsBefore[c] * 0.5, channelsBefore[c] * 0.04 + 2.0)
                << "pixel " << i << " channel " << c;
        }
    }
    EXPECT_GT(nearSurfacePixels, 10000);
}

TEST_F(CausticsPass, WithTransparencyOffSurfacesShowTheRawTexels)
{
    const Rgb texel = {200, 40, 90};
    useCausticsColour(texel);
    settings.transparencyOff = true;
    const auto [scene, withCaustics] = sceneThenCaustics();

    int surfacePixels = 0;
    for (int i = 0; i < scene.count(); ++i) {
        if (!scene.surfaceAt(i)) {
            ASSERT_TRUE(sameColour(scene.at(i), withCaustics.at(i))) << "background pixel " << i << " changed";
            continue;
        }
        ++surfacePixels;
        // Lighting and the lit colour underneath play no part any more; only far terrain fades
        // into the fog.
        ASSERT_TRUE(foggedColour(withCaustics.at(i), texel, 0.0))
            << "pixel " << i << ": " << withCaustics.at(i).r << "," << withCaustics.at(i).g << ","
            << withCaustics.at(i).b;
    }
    EXPECT_GT(surfacePixels, 10000);
    // The bubble in the middle is near: its texels are barely fogged.
    const int middle = testWindowWidth * testWindowHeight / 2 + testWindowWidth / 2;
    EXPECT_TRUE(foggedColour(withCaustics.at(middle), texel, 0.9));
}

TEST_F(CausticsPass, ProjectsTheCurrentFrameAndLeavesItsPlanesLoaded)
{
    frameTime.frameDelta = 0.3f;
    stepCausticsAnimation(frameTime.frameDelta);
    drawCausticsPass();
    EXPECT_EQ(causticsAnimation.causticsFrame, 11);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), scenery.causticTextures[11]);

    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T));
    GLint mode = 0;
    glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &mode);
    EXPECT_EQ(mode, GL_OBJECT_LINEAR);
    glGetTexGeniv(GL_T, GL_TEXTURE_GEN_MODE, &mode);
    EXPECT_EQ(mode, GL_OBJECT_LINEAR);
    GLfloat plane[4] = {};
    glGetTexGenfv(GL_S, GL_OBJECT_PLANE, plane);
    EXPECT_FLOAT_EQ(plane[0], 0.025f);
    EXPECT_FLOAT_EQ(plane[1], 0.015f);
    EXPECT_FLOAT_EQ(plane[2], 0.0f);
    EXPECT_FLOAT_EQ(plane[3], 0.0f);
    glGetTexGenfv(GL_T, GL_OBJECT_PLANE, plane);
    EXPECT_FLOAT_EQ(plane[0], 0.0f);
    EXPECT_FLOAT_EQ(plane[1], 0.015f);
    EXPECT_FLOAT_EQ(plane[2], 0.025f);
    EXPECT_FLOAT_EQ(plane[3], 0.0f);

    // A stall steps one frame only.
    frameTime.frameDelta = 4.0f;
    stepCausticsAnimation(frameTime.frameDelta);
    drawCausticsPass();
    EXPECT_EQ(causticsAnimation.causticsFrame, 12);
    EXPECT_EQ(causticsAnimation.causticsTimer, 0.0f);
}

TEST_F(CausticsPass, DrawingThePassStepsNoAnimation)
{
    causticsAnimation.causticsFrame = 17;
    causticsAnimation.causticsBackward = true;
    causticsAnimation.causticsTimer = 1.5f;
    // Would step the animation if drawing stepped it.
    frameTime.frameDelta = 1.0f;
    drawCausticsPass();
    EXPECT_EQ(causticsAnimation.causticsFrame, 17);
    EXPECT_TRUE(causticsAnimation.causticsBackward);
    EXPECT_EQ(causticsAnimation.causticsTimer, 1.5f);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), scenery.causticTextures[17]);
}
