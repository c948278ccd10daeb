// Drawing the pyramid in a real context: what is drawn where, the blended trapdoor, the end steps.
#include "game/carry_bubble.h"
#include "game/pyramid.h"
#include "gl/gl_test_window.h"
#include "render/bubble_draw.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

namespace {
// Goes up in the gluNewQuadric defined below, so the last test can tell whether later frames make
// more quadrics than the first one did.
int quadricsCreated = 0;
}  // namespace

// Counts every quadric the game makes, handing the call on to GLU.
extern "C" GLUquadric* gluNewQuadric(void)
{
    using NewQuadric = GLUquadric* (*)();
    // RTLD_NEXT looks past this definition to the next one in the search order, which is GLU's.
    // Calling gluNewQuadric by name here would only call this function again. The static keeps the
    // pointer, so the lookup happens once.
    static const NewQuadric glu = reinterpret_cast<NewQuadric>(dlsym(RTLD_NEXT, "gluNewQuadric"));
    ++quadricsCreated;
    return glu();
}

namespace {
using Wavorin::PyramidBubble;

// A door that faces the viewer, with the six slab corners the end steps rewrite.
const char* const doorObj =
    "v 0 0 0\nv 8 0 0\nv 8 7 0\nv 0 7 0\nv 0 0 -1\nv 8 0 -1\n"
    "f 1 2 3\nf 1 3 4\n";

Pyramid emptyPyramid()
{
    // Leaving out the meshes still fills in the bubbles, so they are cleared by hand; each test
    // then adds only the bubbles or meshes whose drawing it measures.
    Pyramid pyramid{Pyramid::WithoutMeshes{}};
    pyramid.bubbles.clear();
    return pyramid;
}

Pyramid pyramidWithDoor()
{
    // Only the door has geometry here, so a pixel or material read after the draw is not disturbed
    // by spheres.
    Pyramid pyramid = emptyPyramid();
    std::istringstream door(doorObj);
    pyramid.trapdoorMesh.loadObj(door);
    return pyramid;
}

// The tests share one GL context, so each view starts by undoing what an earlier test may have
// left on. Callers that need depth testing, texturing or blending must enable it after this call,
// not before.
void neutralState()
{
    glRenderMode(GL_RENDER);
    for (GLenum capability : {GL_TEXTURE_2D, GL_FOG, GL_DEPTH_TEST, GL_CULL_FACE, GL_BLEND, GL_STENCIL_TEST})
        glDisable(capability);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glViewport(0, 0, testWindowWidth, testWindowHeight);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const GLfloat towardsViewer[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // GL transforms a light position by the modelview matrix current at this call, so the identity
    // has to be loaded first. With w = 0 it is a direction, here pointing at the viewer, and it
    // stays fixed to the viewer when a camera is set later.
    glLightfv(GL_LIGHT0, GL_POSITION, towardsViewer);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // The current normal serves geometry that sends none of its own, and facing the light it gets
    // the full diffuse share.
    glNormal3f(0.0f, 0.0f, 1.0f);
}

// Looking straight at the closed door's plane from in front of the pyramid.
void lookAtDoor()
{
    neutralState();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, static_cast<double>(testWindowWidth) / testWindowHeight, 1.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    gluLookAt(9.5, 3.0, 20.0, 9.5, 3.0, 7.5, 0.0, 1.0, 0.0);
}

// Clears to a grey of the given brightness, draws the plain pass and returns the RGB of the middle
// pixel. The caller sets the view first. Depth is not cleared, which is fine only while depth
// testing is off, as lookAtDoor leaves it.
std::vector<unsigned char> centrePixelOver(Pyramid& pyramid, bool transparencyOff, float background)
{
    glClearColor(background, background, background, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    drawPyramid(pyramid, transparencyOff, 0);
    glFinish();
    std::vector<unsigned char> pixel(3);
    glReadPixels(testWindowWidth / 2, testWindowHeight / 2, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

TEST(PyramidDraw, TheTrapdoorIsBlendedUnlessTransparencyIsOff)
{
    Pyramid pyramid = pyramidWithDoor();
    lookAtDoor();
    const std::vector<unsigned char> overWhite = centrePixelOver(pyramid, false, 1.0f);
    const std::vector<unsigned char> overBlack = centrePixelOver(pyramid, false, 0.0f);
    // With a door alpha of 0.75, white adds about 0.25 * 255 = 64 to what black gives, so a margin
    // of 40 leaves room for rounding but fails for an opaque door.
    EXPECT_GT(overWhite[0], overBlack[0] + 40) << "a quarter of the background shows through";
    EXPECT_GT(overBlack[0], 0) << "the door itself is drawn";
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    // An opaque door covers the background completely, so the two clear colours must give the same
    // pixel.
    EXPECT_EQ(centrePixelOver(pyramid, true, 1.0f), centrePixelOver(pyramid, true, 0.0f));
    // The clear colour is context state and would otherwise carry over into later tests.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

// A red wall behind the closed door, standing in for the cage, then the door over it as the plain pass
// draws it, then the caustics pass with a mid-grey "caustics" colour: the centre pixel after the plain
// pass and after the caustics pass, and the blend state the pyramid's caustics pass leaves.
struct DoorPasses {
    std::vector<unsigned char> plain;
    std::vector<unsigned char> multiplied;
    bool blendAfterCaustics;
    GLint blendSourceAfterCaustics;
    GLint blendDestinationAfterCaustics;
};

DoorPasses doorThroughBothPasses(bool transparencyOff)
{
    DoorPasses passes{};
    Pyramid pyramid = pyramidWithDoor();
    lookAtDoor();
    // This has to follow lookAtDoor, which turns depth testing off. The plain pass must store the
    // door's depth for the equal-depth pass to find.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Unlit, the wall takes its colour straight from glColor3f. It stands at z = 3, behind the
    // door's plane at 7.5, and is drawn first so that the door can blend over it.
    glDisable(GL_LIGHTING);
    glColor3f(1.0f, 0.0f, 0.0f);
    glBegin(GL_QUADS);
    glVertex3f(0.0f, -10.0f, 3.0f);
    glVertex3f(20.0f, -10.0f, 3.0f);
    glVertex3f(20.0f, 20.0f, 3.0f);
    glVertex3f(0.0f, 20.0f, 3.0f);
    glEnd();
    glEnable(GL_LIGHTING);
    drawPyramid(pyramid, transparencyOff, 0);
    passes.plain.resize(3);
    glReadPixels(testWindowWidth / 2, testWindowHeight / 2, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, passes.plain.data());

    // The caustics pass as the frame runs it: equal depth, no depth writes, multiplying blend, unlit.
    glDepthMask(GL_FALSE);
    // GL_EQUAL lets through only fragments at exactly the stored depth, so both passes must use
    // the same matrices and geometry. Had the plain pass not stored the door's depth, the wall's
    // would remain and the door's fragments would be dropped here.
    glDepthFunc(GL_EQUAL);
    if (!transparencyOff) {
        // These factors give source colour times the picture already there: under the 0.5 grey set
        // below, a channel of 200 becomes 100.
        glBlendFunc(GL_ZERO, GL_SRC_COLOR);
        glEnable(GL_BLEND);
    }
    glDisable(GL_LIGHTING);
    glColor3f(0.5f, 0.5f, 0.5f);
    drawPyramid(pyramid, transparencyOff, 1);
    passes.blendAfterCaustics = glIsEnabled(GL_BLEND) == GL_TRUE;
    glGetIntegerv(GL_BLEND_SRC, &passes.blendSourceAfterCaustics);
    glGetIntegerv(GL_BLEND_DST, &passes.blendDestinationAfterCaustics);
    passes.multiplied.resize(3);
    glReadPixels(testWindowWidth / 2, testWindowHeight / 2, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, passes.multiplied.data());

    // glClear obeys the depth mask, so with writes left off the next call's depth clear would do
    // nothing. neutralState does not restore the mask or the depth function, so both are put back
    // here.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    return passes;
}

TEST(PyramidDraw, InTheCausticsPassTheDoorMultipliesThePictureLikeEverySurface)
{
    const DoorPasses blended = doorThroughBothPasses(false);
    // The red wall shows through the see-through door...
    EXPECT_GT(blended.plain[0], blended.plain[1] + 20);
    // ...and still does after the caustics pass, which halves every channel instead of painting
    // the door's own colour over the wall.
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(blended.multiplied[channel], blended.plain[channel] / 2, 2) << "channel " << channel;
    // The pass's multiplying blend is still on for whatever the scene pass draws after the pyramid.
    EXPECT_TRUE(blended.blendAfterCaustics);
    // The plain pass leaves GL_SRC_ALPHA behind when it blends the door. In the caustics pass that
    // would change how later surfaces combine with the picture, so the caller's factors must
    // survive.
    EXPECT_EQ(blended.blendSourceAfterCaustics, GL_ZERO);
    EXPECT_EQ(blended.blendDestinationAfterCaustics, GL_SRC_COLOR);

    // With transparency off the caustics pass replaces, for the door as for everything else, and
    // the door turns no blending on.
    const DoorPasses opaque = doorThroughBothPasses(true);
    // Without blending the grey replaces the pixel: 0.5 * 255 = 127.5, hence 128 with a tolerance
    // of 2.
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(opaque.multiplied[channel], 128, 2) << "channel " << channel;
    EXPECT_FALSE(opaque.blendAfterCaustics);
}

// One row of the table below: the blend state set before the draw, the state expected after it,
// and the alpha expected in the door's diffuse material.
struct BlendCase {
    bool transparencyOff;
    bool blendBefore;
    GLenum sourceBefore;
    bool blendAfter;
    GLenum sourceAfter;
    float doorAlpha;
};

TEST(PyramidDraw, TrapdoorMaterialAndTheBlendStateLeftBehind)
{
    // With transparency on, the door sets its own blending and ends with it off, even in the
    // second row where it was on before. With transparency off, both the switch and the source
    // factor must come back exactly as they were, and alpha is 1.
    const BlendCase cases[] = {
        {false, false, GL_ONE, false, GL_SRC_ALPHA, 0.75f},
        {false, true, GL_ZERO, false, GL_SRC_ALPHA, 0.75f},
        {true, true, GL_ZERO, true, GL_ZERO, 1.0f},
        {true, false, GL_DST_ALPHA, false, GL_DST_ALPHA, 1.0f},
    };
    for (const BlendCase& blendCase : cases) {
        SCOPED_TRACE(::testing::Message() << blendCase.transparencyOff << blendCase.blendBefore);
        Pyramid pyramid = pyramidWithDoor();
        lookAtDoor();
        if (blendCase.blendBefore) glEnable(GL_BLEND);
        glBlendFunc(blendCase.sourceBefore, GL_ONE);
        // Equal depths before and after show that each matrix push in the draw has its pop; a
        // leftover one would add up frame by frame until the stack overflows.
        GLint stackBefore = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &stackBefore);

        drawPyramid(pyramid, blendCase.transparencyOff, 0);

        EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, blendCase.blendAfter);
        GLint source = 0;
        glGetIntegerv(GL_BLEND_SRC, &source);
        EXPECT_EQ(static_cast<GLenum>(source), blendCase.sourceAfter);
        GLint stackAfter = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &stackAfter);
        EXPECT_EQ(stackAfter, stackBefore);

        GLfloat diffuse[4] = {};
        GLfloat ambient[4] = {};
        GLfloat specular[4] = {};
        // Material settings outlast the draw, so reading them back gives the values drawPyramid
        // set last.
        glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
        glGetMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
        glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular);
        EXPECT_FLOAT_EQ(diffuse[0], 0.5f);
        EXPECT_FLOAT_EQ(diffuse[3], blendCase.doorAlpha);
        EXPECT_FLOAT_EQ(ambient[1], 2.0f / 3.0f);
        EXPECT_FLOAT_EQ(specular[2], 0.3f);
        glDisable(GL_BLEND);
    }
}

// The limits start inside out, so the first vertex replaces all four. If nothing is drawn, minX
// stays above maxX.
struct FeedbackVertices {
    int polygons = 0;
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
};

// Window coordinates equal scene x and y here, so the feedback shows where each sphere went.
FeedbackVertices feedbackOf(Pyramid& pyramid)
{
    neutralState();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, testWindowWidth, 0.0, testWindowHeight, -100.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    std::vector<GLfloat> buffer(200000);
    // GL needs the buffer before feedback mode is entered. Culling is off, so the back halves of
    // the spheres are recorded too.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    drawPyramid(pyramid, true, 0);
    // Leaving feedback mode returns the number of floats written, or a negative number on
    // overflow, in which case the loop below does not run.
    const GLint used = glRenderMode(GL_RENDER);
    FeedbackVertices seen;
    EXPECT_GE(used, 0) << "feedback buffer overflowed";
    for (GLint i = 0; i < used;) {
        const GLint token = static_cast<GLint>(buffer[static_cast<std::size_t>(i++)]);
        if (token != GL_POLYGON_TOKEN) {
            // The length of an unknown record is not known, so reading on would take coordinates
            // for tokens.
            ADD_FAILURE() << "unexpected feedback token " << token;
            break;
        }
        ++seen.polygons;
        // A polygon record is the token, the corner count and, with GL_3D, three floats per
        // corner: a triangle takes 2 + 9 = 11 values, a quad 14. The inner loop moves i on to the
        // next token.
        const GLint corners = static_cast<GLint>(buffer[static_cast<std::size_t>(i++)]);
        for (GLint c = 0; c < corners; ++c, i += 3) {
            const float x = buffer[static_cast<std::size_t>(i)];
            const float y = buffer[static_cast<std::size_t>(i + 1)];
            seen.minX = std::min(seen.minX, x);
            seen.maxX = std::max(seen.maxX, x);
            seen.minY = std::min(seen.minY, y);
            seen.maxY = std::max(seen.maxY, y);
        }
    }
    return seen;
}

TEST(PyramidDraw, LiveBubblesAreSpheresAtTheirSceneCentresAndEmptySlotsAreSkipped)
{
    Pyramid one = emptyPyramid();
    // A pyramid x of 1 is drawn centred on scene x 6, an offset of 5, while y stays 2. The radius
    // is 0.5.
    one.bubbles = {PyramidBubble{3, 1.0f, 2.0f, 0.0f, false}};
    const FeedbackVertices single = feedbackOf(one);
    ASSERT_GT(single.polygons, 0);
    // Ten slices reach cos 18 degrees of the radius sideways; the poles reach it fully.
    EXPECT_NEAR(single.minX, 5.5f, 0.03f);
    // Sideways the sphere reaches 0.5 * 0.951 = 0.476, so the edge lies at 6.476, inside the 0.03
    // tolerance.
    EXPECT_NEAR(single.maxX, 6.5f, 0.03f);
    EXPECT_NEAR(single.minY, 1.5f, 0.01f);
    EXPECT_NEAR(single.maxY, 2.5f, 0.01f);

    Pyramid mixed = emptyPyramid();
    // Values 0 and 7 mark empty slots. They are placed far from the two live bubbles, so drawing
    // one would raise both the polygon count and maxY.
    mixed.bubbles = {PyramidBubble{0, 40.0f, 40.0f, 0.0f, false}, PyramidBubble{3, 1.0f, 2.0f, 0.0f, false},
                     PyramidBubble{7, 60.0f, 60.0f, 0.0f, false}, PyramidBubble{6, 3.0f, 2.0f, 0.0f, false}};
    const FeedbackVertices drawn = feedbackOf(mixed);
    EXPECT_EQ(drawn.polygons, 2 * single.polygons);
    EXPECT_NEAR(drawn.maxX, 8.5f, 0.03f);
    EXPECT_LT(drawn.maxY, 3.0f);
}

TEST(PyramidDraw, TheCagedFishKeepsTheCallersTextureInTheCausticsPass)
{
    Pyramid pyramid = emptyPyramid();
    std::istringstream fish("v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1 2/1 3/1\n");
    pyramid.cagedFishMesh.loadObj(fish);
    GLuint names[2] = {};
    glGenTextures(2, names);
    // No image is uploaded to either texture, as the test only asks which name is bound after the
    // draw.
    pyramid.cagedFishMesh.texturePath = "models/wavorin.bmp";
    pyramid.cagedFishMesh.textureName = names[0];
    const GLuint causticsTexture = names[1];

    // The caller's texture is bound afresh for each pass: pass 1 must leave it bound, while pass 0
    // must switch to the fish's own.
    for (const int pass : {1, 0}) {
        SCOPED_TRACE(pass);
        lookAtDoor();
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, causticsTexture);
        drawPyramid(pyramid, false, pass);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), pass == 1 ? causticsTexture : names[0]);
    }
    glDeleteTextures(2, names);
    glDisable(GL_TEXTURE_2D);
}

TEST(PyramidDraw, EveryEndStepOnceThePyramidIsClearedMovesTheDoorThenTheFish)
{
    Pyramid pyramid = pyramidWithDoor();
    lookAtDoor();
    pyramid.advanceEndSequence();
    EXPECT_EQ(pyramid.trapdoorAngle, 0) << "no end step before the pyramid is cleared";

    pyramid.endSequence = true;
    // Each step adds 1 to the angle, and the fish stays at -2.5 until the door has reached 91.
    for (int step = 0; step < 91; ++step) pyramid.advanceEndSequence();
    EXPECT_EQ(pyramid.trapdoorAngle, 91);
    EXPECT_DOUBLE_EQ(pyramid.fishY, -2.5);
    const std::vector<float>& door = pyramid.trapdoorMesh.vertices;
    EXPECT_NEAR(door[6], 0.0f, 1e-5);
    EXPECT_NEAR(door[7], 7.0f, 1e-5);
    EXPECT_NEAR(door[8], 0.0f, 1e-5);

    // The 92nd step finds the door finished and raises the fish by 0.05 instead. Stepping is kept
    // apart from drawing because a frame may draw the pyramid in more than one pass.
    pyramid.advanceEndSequence();
    EXPECT_EQ(pyramid.trapdoorAngle, 91);
    EXPECT_DOUBLE_EQ(pyramid.fishY, -2.45);
    // Drawing takes no step.
    drawPyramid(pyramid, true, 1);
    drawPyramid(pyramid, false, 0);
    EXPECT_DOUBLE_EQ(pyramid.fishY, -2.45);
}

TEST(PyramidDraw, QuadricsAreMadeOnceNotPerSphereOrFrame)
{
    Pyramid pyramid{Pyramid::WithoutMeshes{}};
    lookAtDoor();
    drawPyramid(pyramid, false, 0);
    drawCarriedBubble();
    // The later frames are compared with this count, not with a fixed number, so the test also
    // holds when earlier tests have already had the quadrics made.
    const int afterFirstFrame = quadricsCreated;
    for (int frame = 0; frame < 3; ++frame) {
        lookAtDoor();
        // Frames 0, 1 and 2 use passes 0, 1 and 0, so both kinds of pass are covered.
        drawPyramid(pyramid, false, frame % 2);
        drawCarriedBubble();
    }
    EXPECT_EQ(quadricsCreated, afterFirstFrame);
}
}  // namespace
