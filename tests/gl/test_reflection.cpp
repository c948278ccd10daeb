// The stencil-masked mirror in a real context: where the reflection may show, what the mirror
// surface does to it, the missing picture frame, and the state left for the rest of the frame.
#include "render/reflection.h"

#include "assets/scenery.h"
#include "assets/textures.h"
#include "core/settings.h"
#include "gl/effects_view.h"
#include "render/drawing_state.h"
#include "render/scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <utility>

namespace {
constexpr int mirrorTexture = 3;
const Vec3f aboveMirror = {0.0f, 0.0f, 1.5f};
const Vec3f mirrorCentre = {0.0f, -3.1f, 0.0f};
const Rgb black = {0, 0, 0};

class Mirror : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedMirror = scenery.sceneTextures[mirrorTexture];
        // Its image hangs below the mirror, large enough to reach far past the mirror's edges.
        placeBubble(0.0f, -1.5f, 0.0f, 1.8f);
        useMirrorColour(black);
        // The bubble is lit with the shininess the previous scene pass left behind, GL's initial 0
        // in the first pass of the run: one pass up front makes every render of a test alike,
        // whichever test runs first.
        startEffectsFrame(aboveMirror, mirrorCentre, black);
        drawScene(0);
    }
    void TearDown() override
    {
        scenery.sceneTextures[mirrorTexture] = savedMirror;
        glDeleteTextures(1, &testTexture);
        clearKeyTable();
    }
    void useMirrorColour(Rgb colour)
    {
        glDeleteTextures(1, &testTexture);
        testTexture = makeSolidTexture(colour);
        scenery.sceneTextures[mirrorTexture] = testTexture;
    }
    FramePixels reflectionSeenFrom(Vec3f eye, Vec3f centre)
    {
        startEffectsFrame(eye, centre, black);
        drawReflection();
        return readFrame();
    }

    GLuint savedMirror = 0;
    GLuint testTexture = 0;
};

// The mirrored scene drawn the way the reflection draws it, but with no stencil mask.
void drawUnmaskedReflection()
{
    glDisable(GL_DEPTH_TEST);
    glPushMatrix();
    glScalef(1.0f, -1.0f, 1.0f);
    glCullFace(GL_FRONT);
    glTranslatef(0.0f, 5.0f, 0.0f);
    drawScene(0);
    glCullFace(GL_BACK);
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
}

// The mirror quad's area on screen under the current matrices, from its projected corners.
double projectedMirrorArea()
{
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    const double corners[4][3] = {{-1.3, -3.1, 0.67}, {1.3, -3.1, 0.67}, {1.3, -3.1, -0.67}, {-1.3, -3.1, -0.67}};
    double screen[4][2];
    for (int i = 0; i < 4; ++i) {
        GLdouble z = 0.0;
        gluProject(corners[i][0], corners[i][1], corners[i][2], modelview, projection, viewport, &screen[i][0],
                   &screen[i][1], &z);
    }
    double twiceArea = 0.0;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        twiceArea += screen[i][0] * screen[j][1] - screen[j][0] * screen[i][1];
    }
    return std::fabs(twiceArea) / 2.0;
}

int markedPixels(const FramePixels& frame)
{
    int marked = 0;
    for (int i = 0; i < frame.count(); ++i) marked += frame.stencil[i] == 1;
    return marked;
}

int brightPixelsInside(const FramePixels& frame)
{
    int bright = 0;
    for (int i = 0; i < frame.count(); ++i) bright += frame.stencil[i] == 1 && !sameColour(frame.at(i), black);
    return bright;
}

// A flat plate seen from both sides, wider than the mirror: in the frame's place it would cover
// the mirror's whole reflection.
Wavorin::ObjStruct plateMesh()
{
    std::istringstream obj(
        "v -3 0 -3\nv 3 0 -3\nv 3 0 3\nv -3 0 3\n"
        "f 1 3 2\nf 1 4 3\nf 1 2 3\nf 1 3 4\n");
    Wavorin::ObjStruct plate;
    plate.loadObj(obj);
    return plate;
}
}  // namespace

TEST_F(Mirror, NothingReflectedShowsOutsideTheMirror)
{
    const FramePixels frame = reflectionSeenFrom(aboveMirror, mirrorCentre);
    const double expectedArea = projectedMirrorArea();
    ASSERT_GT(expectedArea, 5000.0);
    EXPECT_NEAR(markedPixels(frame), expectedArea, expectedArea * 0.03);
    EXPECT_GT(brightPixelsInside(frame), 1000);
    for (int i = 0; i < frame.count(); ++i) {
        if (frame.stencil[i] != 1) {
            ASSERT_TRUE(sameColour(frame.at(i), black)) << "pixel " << i;
        }
    }

    // Unmasked, the same reflection reaches well beyond the mirror: the mask is what holds it in.
    startEffectsFrame(aboveMirror, mirrorCentre, black);
    drawUnmaskedReflection();
    const FramePixels unmasked = readFrame();
    int outside = 0;
    for (int i = 0; i < frame.count(); ++i) outside += frame.stencil[i] != 1 && !sameColour(unmasked.at(i), black);
    EXPECT_GT(outside, 10000);
}

TEST_F(Mirror, OnlyAViewFromAboveSeesTheReflection)
{
    struct ViewCase {
        const char* what;
        Vec3f eye;
        Vec3f centre;
        bool seesReflection;
    };
    const ViewCase cases[] = {
        {"from above", aboveMirror, mirrorCentre, true},
        {"from above at a slant", {2.5f, -1.0f, 2.5f}, mirrorCentre, true},
        {"from below: the mirror is a back face", {0.0f, -6.0f, 1.5f}, mirrorCentre, false},
        {"edge-on", {0.0f, -3.1f, 5.0f}, mirrorCentre, false},
        {"off screen, looking away", aboveMirror, {0.0f, 0.0f, 10.0f}, false},
    };
    for (const ViewCase& c : cases) {
        const FramePixels frame = reflectionSeenFrom(c.eye, c.centre);
        int drawn = 0;
        for (int i = 0; i < frame.count(); ++i) drawn += !sameColour(frame.at(i), black);
        if (c.seesReflection) {
            EXPECT_GT(markedPixels(frame), 1000) << c.what;
            EXPECT_GT(brightPixelsInside(frame), 1000) << c.what;
            EXPECT_EQ(drawn, brightPixelsInside(frame)) << c.what;
        } else {
            EXPECT_EQ(markedPixels(frame), 0) << c.what;
            EXPECT_EQ(drawn, 0) << c.what;
        }
    }
}

TEST_F(Mirror, SurfaceDimsTheReflectionOrHidesItWithTransparencyOff)
{
    const FramePixels throughBlack = reflectionSeenFrom(aboveMirror, mirrorCentre);
    ASSERT_GT(brightPixelsInside(throughBlack), 1000);

    struct SurfaceCase {
        const char* what;
        Rgb mirror;
        bool transparencyOff;
    };
    const SurfaceCase cases[] = {
        {"a half-bright mirror halves the reflection", {128, 128, 128}, false},
        {"a white mirror leaves only the share its fog lets through", {255, 255, 255}, false},
        {"transparency off shows the mirror image", {30, 200, 60}, true},
    };
    for (const SurfaceCase& c : cases) {
        useMirrorColour(c.mirror);
        startEffectsFrame(aboveMirror, mirrorCentre, black);
        settings.transparencyOff = c.transparencyOff;
        drawReflection();
        const FramePixels frame = readFrame();
        int inside = 0;
        for (int i = 0; i < frame.count(); ++i) {
            if (frame.stencil[i] != 1) {
                ASSERT_TRUE(sameColour(frame.at(i), black)) << c.what << ", pixel " << i;
                continue;
            }
            ++inside;
            if (c.transparencyOff) {
                ASSERT_TRUE(foggedColour(frame.at(i), c.mirror, 0.9)) << c.what << ", pixel " << i;
                continue;
            }
            // The mirror quad is fogged like any surface, so its fragment is kept * texel + (1 - kept)
            // * fog. The blend keeps the reflection times one minus that fragment; the black mirror's
            // fragment is the fog's share alone, so the reflection underneath is before / (1 - it).
            const double kept = fogKeptAt(frame.eyeDepthAt(i));
            const Rgb reflected = throughBlack.at(i), shown = frame.at(i);
            const int before[3] = {reflected.r, reflected.g, reflected.b};
            const int after[3] = {shown.r, shown.g, shown.b};
            const int texel[3] = {c.mirror.r, c.mirror.g, c.mirror.b};
            for (int ch = 0; ch < 3; ++ch) {
                const double fogShare = (1.0 - kept) * sceneFogColour[ch] / 255.0;
                const double fragment = kept * texel[ch] / 255.0 + fogShare;
                const double expected = before[ch] * (1.0 - fragment) / (1.0 - fogShare);
                // Both frames round to whole steps of 255.
                ASSERT_NEAR(after[ch], expected, 1.5) << c.what << ", pixel " << i << " channel " << ch;
            }
        }
        EXPECT_GT(inside, 1000) << c.what;
    }
}

TEST_F(Mirror, PictureFrameIsMissingFromTheReflection)
{
    Wavorin::ObjStruct savedFrame = plateMesh();
    std::swap(savedFrame, scenery.picframeMesh);  // the plate stands in for the frame

    // The plate would cover the reflection if the mirrored pass drew it.
    startEffectsFrame(aboveMirror, mirrorCentre, black);
    drawUnmaskedReflection();
    const FramePixels withPlate = readFrame();
    startEffectsFrame(aboveMirror, mirrorCentre, black);
    Wavorin::ObjStruct plate;
    std::swap(plate, scenery.picframeMesh);
    drawUnmaskedReflection();
    const FramePixels withoutPlate = readFrame();
    EXPECT_FALSE(withPlate.colour == withoutPlate.colour);

    const FramePixels reflectionWithoutPlate = reflectionSeenFrom(aboveMirror, mirrorCentre);
    std::swap(plate, scenery.picframeMesh);
    const FramePixels reflectionWithPlate = reflectionSeenFrom(aboveMirror, mirrorCentre);
    EXPECT_GT(brightPixelsInside(reflectionWithPlate), 1000);
    EXPECT_TRUE(reflectionWithPlate.colour == reflectionWithoutPlate.colour);
    EXPECT_TRUE(drawing.showPictureFrame);

    std::swap(savedFrame, scenery.picframeMesh);
}

TEST_F(Mirror, LeavesTheStateTheRestOfTheFrameExpects)
{
    struct StateCase {
        const char* what;
        bool transparencyOff;
        bool blendBefore;
        bool blendAfter;
    };
    const StateCase cases[] = {
        {"transparency on: blending ends off", false, true, false},
        {"transparency off: blending left on", true, true, true},
        {"transparency off: blending left off", true, false, false},
    };
    for (const StateCase& c : cases) {
        startEffectsFrame(aboveMirror, mirrorCentre, black);
        settings.transparencyOff = c.transparencyOff;
        if (c.blendBefore) glEnable(GL_BLEND);
        GLint depthBefore = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
        GLfloat matrixBefore[16], matrixAfter[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, matrixBefore);

        drawReflection();

        EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST)) << c.what;
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << c.what;
        GLboolean depthWrites = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        EXPECT_TRUE(depthWrites) << c.what;
        GLboolean colourWrites[4] = {};
        glGetBooleanv(GL_COLOR_WRITEMASK, colourWrites);
        EXPECT_TRUE(colourWrites[0] && colourWrites[1] && colourWrites[2] && colourWrites[3]) << c.what;
        GLint cullFace = 0;
        glGetIntegerv(GL_CULL_FACE_MODE, &cullFace);
        EXPECT_EQ(cullFace, GL_BACK) << c.what;
        EXPECT_FALSE(glIsEnabled(GL_NORMALIZE)) << c.what;
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D)) << c.what;
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), scenery.sceneTextures[mirrorTexture]) << c.what;
        EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, c.blendAfter) << c.what;
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING)) << c.what;
        EXPECT_TRUE(glIsEnabled(GL_FOG)) << c.what;
        EXPECT_TRUE(drawing.showPictureFrame) << c.what;
        GLint depthAfter = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
        EXPECT_EQ(depthAfter, depthBefore) << c.what;
        glGetFloatv(GL_MODELVIEW_MATRIX, matrixAfter);
        EXPECT_TRUE(std::equal(matrixBefore, matrixBefore + 16, matrixAfter)) << c.what;
        glDisable(GL_BLEND);
    }
}
