// Exact drawing against sending everything: the same pixels, GL state and hit records in many views,
// and the sphere sent as vertex arrays is the quadric's own.
#include "app/camera.h"
#include "app/frame.h"
#include "app/keytable.h"
#include "app/picking.h"
#include "app/startup.h"
#include "assets/fish_animation.h"
#include "game/bubble.h"
#include "game/carry_bubble.h"
#include "game/game_state.h"
#include "game/particles.h"
#include "game/pyramid.h"
#include "game/random.h"
#include "gl/game_views.h"
#include "gl/gl_test_window.h"
#include "platform/pointer.h"
#include "render/bubble_draw.h"
#include "render/drawing_state.h"
#include "render/geometry.h"
#include "render/occlusion.h"

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {
// Window coordinates of a 100-unit orthographic box, lit, for feedback of whole spheres.
void useFeedbackView()
{
    glViewport(0, 0, testWindowWidth, testWindowHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-5.0, 5.0, -5.0, 5.0, -5.0, 5.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glDisable(GL_CULL_FACE);
}

std::vector<GLfloat> feedbackOf(void (*draw)(float), float radius)
{
    std::vector<GLfloat> buffer(1 << 16);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_4D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw(radius);
    const GLint size = glRenderMode(GL_RENDER);
    EXPECT_GE(size, 0) << "feedback buffer overflow";
    buffer.resize(static_cast<std::size_t>(std::max(size, 0)));
    return buffer;
}

std::vector<GLfloat> currentNormal()
{
    std::vector<GLfloat> normal(3);
    glGetFloatv(GL_CURRENT_NORMAL, normal.data());
    return normal;
}

void quadricSphereOf(float radius)
{
    GLUquadric* quadric = gluNewQuadric();
    gluSphere(quadric, radius, 10, 10);
    gluDeleteQuadric(quadric);
}

void gameSphereOf(float radius) { drawBubbleSphere(radius); }

TEST(SphereArrays, FeedbackAndTheNormalLeftEqualTheQuadricsOwn)
{
    useFeedbackView();
    for (float radius : {0.5f, 1.7f, 0.0f}) {
        SCOPED_TRACE(radius);
        glNormal3f(0.3f, 0.4f, 0.5f);
        const std::vector<GLfloat> quadric = feedbackOf(quadricSphereOf, radius);
        const std::vector<GLfloat> quadricNormal = currentNormal();
        glNormal3f(0.3f, 0.4f, 0.5f);
        const std::vector<GLfloat> arrays = feedbackOf(gameSphereOf, radius);
        EXPECT_GT(quadric.size(), 100u);
        // Positions, lit colours (from the normals) and texture coordinates, bit for bit.
        EXPECT_EQ(arrays, quadric);
        EXPECT_EQ(currentNormal(), quadricNormal);
    }
    // Wholly outside the box: nothing is sent, and the normal is still the one the quadric leaves.
    glTranslatef(20.0f, 0.0f, 0.0f);
    glNormal3f(0.3f, 0.4f, 0.5f);
    const std::vector<GLfloat> quadric = feedbackOf(quadricSphereOf, 0.5f);
    EXPECT_TRUE(quadric.empty());
    const std::vector<GLfloat> quadricNormal = currentNormal();
    glNormal3f(0.3f, 0.4f, 0.5f);
    EXPECT_TRUE(feedbackOf(gameSphereOf, 0.5f).empty());
    EXPECT_EQ(currentNormal(), quadricNormal);
    glRenderMode(GL_RENDER);
    glEnable(GL_CULL_FACE);
}

// Where the pyramid's bubbles hide one another: the pyramid as built, with its upper levels
// emptied, or with every third bubble taken.
enum class PyramidState { whole, upperLevelsEmptied, partlyCleared };

struct ExactView {
    ViewCase view;
    PyramidState pyramid = PyramidState::whole;
};

const Vec3f pyramidMiddle{9.5f, 1.5f, 4.5f};

// The shared views, and the pyramid (bottom level x 5..14, z 0..9, apex at (9.5, 4.5, 4.5)) from
// every side, from above, close up and from inside, where nearer bubbles hide the ones behind.
std::vector<ExactView> exactViews()
{
    std::vector<ExactView> views;
    for (const ViewCase& view : identityViews()) views.push_back({view});
    const ExactView pyramidViews[] = {
        {{"pyramid from the open side", {-2, 2.5f, 4.5f}, pyramidMiddle}},
        {{"pyramid from the far side", {21, 2.5f, 4.5f}, pyramidMiddle}},
        {{"pyramid from the left", {9.5f, 2.5f, -7}, pyramidMiddle}},
        {{"pyramid from the right", {9.5f, 2.5f, 16}, pyramidMiddle}},
        {{"pyramid from a corner", {18, 5, 15}, pyramidMiddle}},
        {{"the apex from above", {9.6f, 14, 4.4f}, {9.5f, 0, 4.5f}}},
        {{"pyramid close up", {3.2f, 0.8f, 2.1f}, {8, 1, 4}}},
        {{"pyramid close up, culling on", {3.2f, 0.8f, 2.1f}, {8, 1, 4}, true}},
        {{"pyramid close up, transparency off", {3.5f, 1.5f, 5}, {9, 1, 5}, false, true}},
        {{"pyramid in wireframe", {-2, 2.5f, 4.5f}, pyramidMiddle, false, false, true}},
        {{"eye at the edge of a bubble", {4.5f, 0, 4}, {12, 0.5f, 4}}},
        {{"carried bubble before the pyramid", {0, 1.5f, 4.5f}, {3.5f, 1.2f, 4.5f}, false, false, false, true}},
        {{"inside the emptied upper levels", {9.5f, 2.8f, 4.5f}, {5, 0.5f, 1}}, PyramidState::upperLevelsEmptied},
        {{"inside the emptied levels, looking up", {8, 2.2f, 6}, {14, 3, 0}}, PyramidState::upperLevelsEmptied},
        {{"partly cleared pyramid", {-2, 2.5f, 4.5f}, pyramidMiddle}, PyramidState::partlyCleared},
        {{"partly cleared pyramid from a corner", {18, 5, 15}, pyramidMiddle}, PyramidState::partlyCleared},
    };
    views.insert(views.end(), std::begin(pyramidViews), std::end(pyramidViews));
    return views;
}

struct Frame {
    std::vector<unsigned char> colour, stencil;
    std::vector<float> depth;
    std::vector<double> state;
};

// The current texture coordinates are those of the last corner sent or skipped, and a pick's
// region skips other pieces than the view does.
std::vector<double> withoutTextureCoords(std::vector<double> state)
{
    state.erase(state.begin() + 3, state.begin() + 7);
    return state;
}

// Where the view matrix lies in the state of glStateNow without its texture coordinates.
constexpr int modelviewAt = 3 + 6 * 4;

bool drawnEyePulledIn()
{
    const Vec3f eye = drawnView(game.camera, bubbleBalls(game.pyramid, game.carryBubble),
                                static_cast<float>(testWindowWidth) / static_cast<float>(testWindowHeight))
                          .eye;
    return eye.x != game.camera.eye.x || eye.y != game.camera.eye.y || eye.z != game.camera.eye.z;
}

std::vector<double> cameraModelview()
{
    GLdouble modelview[16];
    cameraViewMatrix(modelview);
    std::vector<double> values;
    for (double value : modelview) values.push_back(static_cast<double>(static_cast<float>(value)));
    return values;
}

void replaceModelview(std::vector<double>& state, const std::vector<double>& modelview)
{
    std::copy(modelview.begin(), modelview.end(), state.begin() + modelviewAt);
}

// What a frame leaves behind that the next one or the player could see.
std::vector<double> glStateNow()
{
    std::vector<double> state;
    const auto floats = [&state](GLenum name, int count) {
        std::vector<GLfloat> values(static_cast<std::size_t>(count));
        glGetFloatv(name, values.data());
        state.insert(state.end(), values.begin(), values.end());
    };
    for (GLenum name : {GL_CURRENT_NORMAL}) floats(name, 3);
    for (GLenum name : {GL_CURRENT_TEXTURE_COORDS, GL_CURRENT_COLOR, GL_CURRENT_RASTER_POSITION, GL_FOG_COLOR,
                        GL_COLOR_CLEAR_VALUE, GL_SCISSOR_BOX, GL_VIEWPORT})
        floats(name, 4);
    for (GLenum name : {GL_MODELVIEW_MATRIX, GL_PROJECTION_MATRIX, GL_TEXTURE_MATRIX}) floats(name, 16);
    for (GLenum name : {GL_TEXTURE_BINDING_2D, GL_BLEND_SRC, GL_BLEND_DST, GL_DEPTH_FUNC, GL_DEPTH_WRITEMASK,
                        GL_CULL_FACE_MODE, GL_STENCIL_FUNC, GL_STENCIL_REF, GL_STENCIL_FAIL, GL_STENCIL_PASS_DEPTH_PASS,
                        GL_FOG_MODE, GL_FOG_DENSITY, GL_MATRIX_MODE, GL_MODELVIEW_STACK_DEPTH,
                        GL_PROJECTION_STACK_DEPTH, GL_CLIENT_ATTRIB_STACK_DEPTH, GL_ATTRIB_STACK_DEPTH,
                        GL_VERTEX_ARRAY_SIZE, GL_VERTEX_ARRAY_STRIDE, GL_POINT_SIZE, GL_RENDER_MODE})
        floats(name, 1);
    floats(GL_POLYGON_MODE, 2);
    for (GLenum pname : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION, GL_SHININESS}) {
        GLfloat values[4] = {};
        glGetMaterialfv(GL_FRONT, pname, values);
        state.insert(state.end(), values, values + 4);
    }
    GLfloat environment = 0.0f;
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
    state.push_back(environment);
    GLvoid* pointer = nullptr;
    glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
    state.push_back(pointer == nullptr ? 0.0 : 1.0);
    for (GLenum cap : {GL_LIGHTING, GL_LIGHT0, GL_TEXTURE_2D, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_BLEND,
                       GL_DEPTH_TEST, GL_STENCIL_TEST, GL_SCISSOR_TEST, GL_CULL_FACE, GL_FOG, GL_NORMALIZE,
                       GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_COLOR_ARRAY, GL_POINT_SPRITE_ARB})
        state.push_back(glIsEnabled(cap) ? 1.0 : 0.0);
    state.push_back(static_cast<double>(glGetError()));
    return state;
}

class ExactDrawing : public GameViewTest {
protected:
    void SetUp() override
    {
        savedBoundScale = drawing.boundScale;
        savedBubbles = game.pyramid.bubbles;
        GameViewTest::SetUp();
    }

    void TearDown() override
    {
        GameViewTest::TearDown();
        drawing.boundScale = savedBoundScale;
        game.pyramid.bubbles = savedBubbles;
        drawing.conservativeShapes = true;
    }

    void prepare(const ExactView& view, bool exact)
    {
        prepareView(view.view, exact, lyingBubble);
        game.pyramid.bubbles = savedBubbles;
        for (std::size_t i = 0; i < game.pyramid.bubbles.size(); ++i) {
            Wavorin::PyramidBubble& bubble = game.pyramid.bubbles[i];
            if ((view.pyramid == PyramidState::upperLevelsEmptied && bubble.y >= 2.0f) ||
                (view.pyramid == PyramidState::partlyCleared && i % 3 == 0))
                bubble.colour = 0;
        }
    }

    Frame drawView(const ExactView& view, bool exact)
    {
        prepare(view, exact);
        drawFrame();
        return frameNow();
    }

    // The back buffer's colour, stencil and depth, and the GL state, as they are now.
    static Frame frameNow()
    {
        Frame frame;
        const std::size_t pixels = testWindowWidth * testWindowHeight;
        frame.colour.resize(3 * pixels);
        frame.stencil.resize(pixels);
        frame.depth.resize(pixels);
        glFinish();
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, testWindowWidth, testWindowHeight, GL_RGB, GL_UNSIGNED_BYTE, frame.colour.data());
        glReadPixels(0, 0, testWindowWidth, testWindowHeight, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, frame.stencil.data());
        glReadPixels(0, 0, testWindowWidth, testWindowHeight, GL_DEPTH_COMPONENT, GL_FLOAT, frame.depth.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        frame.state = glStateNow();
        return frame;
    }

    // Fills colour, depth and stencil with one value each that no frame leaves everywhere (a frame
    // clears depth to 1 and stencil to 0), leaving the GL state as it was.
    static Frame markBuffers()
    {
        glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_SCISSOR_BIT);
        glDisable(GL_SCISSOR_TEST);
        glDrawBuffer(GL_BACK);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glStencilMask(~0u);
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClearDepth(0.999);
        glClearStencil(0x5A);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glPopAttrib();
        return frameNow();
    }

    std::vector<std::uint32_t> pickView(const ExactView& view, bool exact, int x, int y)
    {
        prepare(view, exact);
        std::vector<std::uint32_t> buffer(selectionBufferWords);
        beginPickFrame(x, y, buffer.data());
        drawFrame();
        buffer.push_back(static_cast<std::uint32_t>(endPickFrame()));
        glMatrixMode(GL_MODELVIEW);
        return buffer;
    }

    // How many pyramid bubbles the scene pass of the view just drawn leaves out, asked in the
    // state the frame leaves, which is the scene pass's.
    static int bubblesLeftOut()
    {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(game.camera.eye.x, game.camera.eye.y, game.camera.eye.z, game.camera.centre.x, game.camera.centre.y, game.camera.centre.z,
                  game.camera.up.x, game.camera.up.y, game.camera.up.z);
        std::vector<float> centres;
        for (const Wavorin::PyramidBubble& bubble : game.pyramid.bubbles)
            if (bubble.colour > 0) centres.insert(centres.end(), {bubble.x + pyramidSceneX, bubble.y, bubble.z});
        const std::vector<bool>& hidden = hiddenBubbles(centres, game.pyramid.spacing * 0.5f);
        return static_cast<int>(std::count(hidden.begin(), hidden.end(), true));
    }

    void expectSamePixels(const ExactView& view)
    {
        // The first frame of a view starts from what the previous view left; the next two alike.
        drawView(view, false);
        const Frame full = drawView(view, false);
        const Frame exact = drawView(view, true);
        EXPECT_EQ(differingPixels(full, exact), 0);
    }

    // Depth and stencil bit for bit; colour too, except on softpipe: it blends over the colours
    // its tile cache still holds unrounded, so a blend's result depends on which other tiles were
    // drawn since (bench/blend_reload shows it), and any drawing that skips work may move its
    // colours by one step.
    static int differingPixels(const Frame& a, const Frame& b)
    {
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const int colourSteps = renderer != nullptr && std::strncmp(renderer, "softpipe", 8) == 0 ? 1 : 0;
        int differing = 0;
        for (std::size_t i = 0; i < a.stencil.size(); ++i) {
            bool same = a.stencil[i] == b.stencil[i] && a.depth[i] == b.depth[i];
            for (std::size_t c = 3 * i; c < 3 * i + 3; ++c) same = same && std::abs(a.colour[c] - b.colour[c]) <= colourSteps;
            differing += same ? 0 : 1;
        }
        return differing;
    }

    float savedBoundScale = 1.0f;
    std::vector<Wavorin::PyramidBubble> savedBubbles;
};

TEST_F(ExactDrawing, EveryViewGivesTheSamePixelsStateAndHits)
{
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    std::printf("exact drawing identity with GL_SAMPLES %d\n", samples);
    if (std::getenv("REEFWARD_GL_TESTS_MULTISAMPLE") != nullptr) {
        EXPECT_GT(samples, 0);
    }
    const int pickPoints[][2] = {{testWindowWidth / 2, testWindowHeight / 2},
                                 {testWindowWidth / 4, testWindowHeight / 3},
                                 {3 * testWindowWidth / 4, 2 * testWindowHeight / 3},
                                 {testWindowWidth / 2, testWindowHeight / 8}};
    int viewsWithHits = 0;
    int viewsLeavingBubblesOut = 0;
    for (const ExactView& view : exactViews()) {
        SCOPED_TRACE(view.view.name);
        expectSamePixels(view);
        const int leftOut = bubblesLeftOut();
        std::printf("%s: %d bubbles left out\n", view.view.name.c_str(), leftOut);
        viewsLeavingBubblesOut += leftOut > 0 ? 1 : 0;
        bool anyHit = false;
        for (const auto& point : pickPoints) {
            const std::vector<std::uint32_t> fullHits = pickView(view, false, point[0], point[1]);
            const std::vector<std::uint32_t> exactHits = pickView(view, true, point[0], point[1]);
            EXPECT_EQ(exactHits, fullHits) << "pick at " << point[0] << ", " << point[1];
            anyHit = anyHit || fullHits.back() != 0;
        }
        viewsWithHits += anyHit ? 1 : 0;
    }
    EXPECT_GT(viewsWithHits, 10);
    // The rule is at work in the pyramid views, not just allowed to be.
    EXPECT_GT(viewsLeavingBubblesOut, 10);
}

// The trapdoor's corners move at every step of the opening: the arrays kept for it follow them, so
// each angle's exact frame and picks are the full frame's.
TEST_F(ExactDrawing, TheOpeningTrapdoorGivesTheSamePixelsAndHitsAtEveryAngle)
{
    const std::vector<float> shut = game.pyramid.trapdoorMesh.vertices;
    const int savedAngle = game.pyramid.trapdoorAngle;
    const ExactView doorViews[] = {
        {{"the door from the open side, below the bubbles", {-2, -1, 4.5f}, {9.5f, -1.5f, 4.5f}}},
        {{"the door from a corner", {18, 3, 15}, {9.5f, -1, 4.5f}}},
    };
    for (const ExactView& view : doorViews) {
        Frame shutFrame, openFrame;
        for (int angle : {0, 1, 2, 30, 31, 89, 90}) {
            SCOPED_TRACE(view.view.name + ", angle " + std::to_string(angle));
            game.pyramid.trapdoorAngle = angle;
            game.pyramid.stepTrapdoor();
            // Drawn exactly first, then fully, then exactly again: the second exact frame must not
            // keep anything of the first.
            drawView(view, true);
            drawView(view, false);
            const Frame full = drawView(view, false);
            const Frame exact = drawView(view, true);
            EXPECT_EQ(differingPixels(full, exact), 0);
            const int x = testWindowWidth / 2, y = testWindowHeight / 3;
            EXPECT_EQ(pickView(view, true, x, y), pickView(view, false, x, y));
            (angle == 0 ? shutFrame : openFrame) = full;
        }
        // The view sees the door swing.
        EXPECT_GT(differingPixels(shutFrame, openFrame), 1000) << view.view.name;
    }
    game.pyramid.trapdoorMesh.vertices = shut;
    game.pyramid.trapdoorAngle = savedAngle;
}

// A pick works out its hit records without GL: it clears and draws nothing, so every pixel of the
// frame buffer stays as it was, and so does the GL state a frame leaves. The buffers hold marks no
// frame leaves before the pick: a pick that drew the frame, or only its text, again over the frame
// just drawn would leave the same pixels.
TEST_F(ExactDrawing, APickLeavesEveryPixelAndTheFrameState)
{
    const int pickPoints[][2] = {{testWindowWidth / 2, testWindowHeight / 2}, {testWindowWidth / 4, testWindowHeight / 3}};
    for (const ExactView& view : exactViews()) {
        SCOPED_TRACE(view.view.name);
        const Frame drawn = drawView(view, true);
        for (const auto& point : pickPoints) {
            const Frame marked = markBuffers();
            pickView(view, true, point[0], point[1]);
            const Frame afterPick = frameNow();
            EXPECT_EQ(differingPixels(marked, afterPick), 0) << "pick at " << point[0] << ", " << point[1];
            // Culling tests the placements against the pick's own narrow region, so another one
            // may set the last material.
            if (!view.view.culling) {
                std::vector<double> expected = withoutTextureCoords(drawn.state);
                // Where the picture's eye is pulled in out of the bubbles, the pick still looks from
                // the camera's own eye, and leaves its view matrix.
                if (drawnEyePulledIn()) replaceModelview(expected, cameraModelview());
                EXPECT_EQ(withoutTextureCoords(afterPick.state), expected) << "pick at " << point[0] << ", " << point[1];
            }
        }
    }
}

// The pixels alone, without picks, over the named views: quick enough for the slow renderers.
TEST_F(ExactDrawing, NamedViewsGiveTheSamePixels)
{
    for (const ExactView& view : exactViews()) {
        if (view.view.name.rfind("random", 0) == 0) continue;
        SCOPED_TRACE(view.view.name);
        expectSamePixels(view);
    }
}

TEST_F(ExactDrawing, TheMirrorViewsReallyPutTheMirrorWhereTheyClaim)
{
    const float corners[4][3] = {{-1.3f, -3.1f, 0.67f}, {1.3f, -3.1f, 0.67f}, {1.3f, -3.1f, -0.67f}, {-1.3f, -3.1f, -0.67f}};
    for (const ViewCase& view : identityViews()) {
        if (view.name.rfind("mirror at the ", 0) != 0) continue;
        SCOPED_TRACE(view.name);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(view.eye.x, view.eye.y, view.eye.z, view.centre.x, view.centre.y, view.centre.z, 0, 1, 0);
        GLdouble modelview[16], projection[16];
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        int inside = 0;
        for (const auto& corner : corners) {
            GLdouble wx = 0, wy = 0, wz = 0;
            gluProject(corner[0], corner[1], corner[2], modelview, projection, viewport, &wx, &wy, &wz);
            inside += wx >= 0 && wx < testWindowWidth && wy >= 0 && wy < testWindowHeight ? 1 : 0;
        }
        EXPECT_GT(inside, 0);
        EXPECT_LT(inside, 4);
    }
}

// Bubbles left out behind nearer ones must be truly hidden: loose shapes in the rule (whole balls,
// cells covered at one corner, spheres tested at cell middles) leave out bubbles that show.
TEST_F(ExactDrawing, LooseOccluderShapesChangePixels)
{
    drawing.conservativeShapes = false;
    int differing = 0;
    for (const ExactView& view : exactViews()) {
        if (view.view.name.find("pyramid") == std::string::npos) continue;
        drawView(view, false);
        const Frame full = drawView(view, false);
        const Frame exact = drawView(view, true);
        differing += differingPixels(full, exact);
    }
    std::printf("loose shapes: %d differing pixels\n", differing);
    EXPECT_GT(differing, 0);
}

// The comparison can fail: bounds a tenth too small drop pieces that do show.
TEST_F(ExactDrawing, BoundsTooSmallChangePixels)
{
    drawing.boundScale = 0.9f;
    int differing = 0;
    for (const ViewCase& shared : identityViews()) {
        if (shared.name.rfind("random", 0) == 0) continue;
        const ExactView view{shared};
        drawView(view, false);
        const Frame full = drawView(view, false);
        const Frame exact = drawView(view, true);
        differing += differingPixels(full, exact);
    }
    EXPECT_GT(differing, 100);
}
}  // namespace
