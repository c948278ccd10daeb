// The scene pass in a real GL context: what it draws where, what culling skips, and the state it leaves.
#include "render/scene.h"

#include "app/camera.h"
#include "app/keytable.h"
#include "assets/fish_animation.h"
#include "assets/scenery.h"
#include "assets/textures.h"
#include "core/frame_clock.h"
#include "core/settings.h"
#include "game/carry_bubble.h"
#include "game/game_state.h"
#include "game/pyramid.h"
#include "gl/gl_test_window.h"
#include "render/drawing_state.h"
#include "render/frustum.h"
#include "render/reflection.h"
#include "render/scene_layout.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <vector>

namespace {
// The feedback view: an orthographic box 120 units wide around the origin with an identity modelview,
// so window coordinates map straight back to world coordinates.
constexpr float boxHalf = 60.0f;
// Allows for the rounding of a trip through window coordinates. It also means two meshes placed
// closer than this on each axis would be counted as one place.
constexpr float placementTolerance = 0.02f;

struct DrawnTriangle {
    float x, y, z;  // world position of its first corner
    float s, t;     // its texture coordinate there
};

// One triangle a thousandth of a unit across with its first corner at the mesh origin: wherever it
// turns up, that is where the mesh was placed.
Wavorin::ObjStruct markerMesh()
{
    Wavorin::ObjStruct mesh;
    // The face has to begin with vertex 1, the one at the origin, because drawnTriangles keeps
    // just the first corner of a polygon. Rotation and scaling about the mesh origin leave that
    // corner where it is, so it shows the translation alone.
    std::istringstream obj("v 0 0 0\nv 0.001 0 0\nv 0 0.001 0\nf 1 2 3\n");
    mesh.loadObj(obj, "marker");
    mesh.texturePath = "-";
    return mesh;
}

Vec3f placementOf(const SceneryPlacement& placement) { return {placement.x, placement.y, placement.z}; }

const Vec3f terrainPlace{3.0f, -3.5f, 0.0f};
const Vec3f trapdoorPlace{5.5f, -0.5f, 7.5f};  // where drawPyramid puts the trapdoor mesh
// Doubles as the camera centre that SetUp stores, which is where the scene is expected to put the
// fish.
const Vec3f fishPlace{-10.0f, 0.0f, 0.0f};

// Swaps the global scene's meshes for markers and its textures for tiny ones before a test, then
// puts the originals back. A test draws through drawnTriangles and asks countAt how often a marker
// turned up at a place.
class ScenePass : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Listed in the order of allMeshes(), since TearDown copies these back by index. A mesh
        // added to one list must be added at the same position in the other, or meshes come back
        // swapped.
        savedMeshes = {scenery.terrainMesh, scenery.cageMesh, scenery.stoneMesh, scenery.vulcanMesh, scenery.picframeMesh, scenery.canMesh, scenery.grassMesh};
        for (Wavorin::ObjStruct* mesh : allMeshes()) *mesh = markerMesh();
        savedFishFrames = scenery.fishFrames;
        // With a single frame, 0 is the one valid fishFrameIndex, so the index is reset along with
        // it.
        scenery.fishFrames.assign(1, markerMesh());
        savedFishIndex = fishAnimation.fishFrameIndex;
        savedFishTimer = fishAnimation.fishFrameTimer;
        fishAnimation.fishFrameIndex = 0;
        savedBubbles = game.pyramid.bubbles;
        savedTrapdoor = game.pyramid.trapdoorMesh;
        savedCagedFish = game.pyramid.cagedFishMesh;
        savedEndSequence = game.pyramid.endSequence;
        game.pyramid.bubbles.clear();
        game.pyramid.trapdoorMesh = markerMesh();
        // Left empty, so the trapdoor's marker is the one the pyramid is recognised by.
        game.pyramid.cagedFishMesh = Wavorin::ObjStruct();
        game.pyramid.endSequence = false;
        savedBubble = game.carryBubble;
        // Parks the bubble at (0, 50, 0): still inside the 60-unit half box, but far above the
        // terrain, fish and trapdoor places, so its own triangles cannot add to their counts.
        game.carryBubble.carried = false;
        game.carryBubble.radius = 0.5f;
        game.carryBubble.x = 0.0f;
        game.carryBubble.y = 50.0f;
        game.carryBubble.z = 0.0f;
        savedPlanes = drawing.frustumPlanes;
        // Must come before glGenTextures, which writes the new names over the old ones in the same
        // array.
        std::memcpy(savedTextures, scenery.sceneTextures, sizeof scenery.sceneTextures);
        glGenTextures(sceneTextureCount, scenery.sceneTextures);
        // Complete textures, so texturing and coordinate generation are really in effect.
        for (unsigned name : scenery.sceneTextures) {
            const unsigned char texel[4] = {200, 200, 200, 255};
            glBindTexture(GL_TEXTURE_2D, name);
            // The default minifying filter expects mipmaps. With just level 0 loaded the texture
            // would be incomplete, and GL would then draw as if texturing were off.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
        }

        game.camera = Camera{};
        game.camera.centre = fishPlace;
        clearKeyTable();
        drawing.showPictureFrame = true;
        frameTime.frameDelta = 0.0f;
        // Back faces are dropped before feedback is written, so a marker turned away from the view
        // would otherwise be missing from the list.
        glDisable(GL_CULL_FACE);
        glEnable(GL_TEXTURE_2D);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
    }

    void TearDown() override
    {
        std::vector<Wavorin::ObjStruct*> meshes = allMeshes();
        for (std::size_t i = 0; i < meshes.size(); ++i) *meshes[i] = savedMeshes[i];
        scenery.fishFrames = savedFishFrames;
        fishAnimation.fishFrameIndex = savedFishIndex;
        fishAnimation.fishFrameTimer = savedFishTimer;
        game.pyramid.bubbles = savedBubbles;
        game.pyramid.trapdoorMesh = savedTrapdoor;
        game.pyramid.cagedFishMesh = savedCagedFish;
        game.pyramid.endSequence = savedEndSequence;
        game.carryBubble = savedBubble;
        drawing.frustumPlanes = savedPlanes;
        // The test's textures are deleted while the array still holds their names. After the copy
        // below, the same call would delete the saved ones instead.
        glDeleteTextures(sceneTextureCount, scenery.sceneTextures);
        std::memcpy(scenery.sceneTextures, savedTextures, sizeof scenery.sceneTextures);
        clearKeyTable();
        // A textured pass leaves fog enabled, and that would carry over into the next test in this
        // context.
        glDisable(GL_FOG);
    }

    static std::vector<Wavorin::ObjStruct*> allMeshes()
    {
        return {&scenery.terrainMesh, &scenery.cageMesh, &scenery.stoneMesh, &scenery.vulcanMesh, &scenery.picframeMesh, &scenery.canMesh, &scenery.grassMesh};
    }

    // Planes of a 60-degree view from eye towards centre, as the frame driver extracts them.
    static void extractPlanesFor(Vec3f eye, Vec3f centre)
    {
        // Both matrices have to be loaded before the extraction. drawnTriangles later replaces
        // them with its own box view but does not extract again, so culling follows this camera
        // while the feedback still covers the whole box.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(60.0, static_cast<double>(testWindowWidth) / testWindowHeight, 1.0, 100.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(eye.x, eye.y, eye.z, centre.x, centre.y, centre.z, 0.0, 1.0, 0.0);
        extractFrustumPlanes();
    }

    // Runs one scene pass in feedback mode and returns the triangles it sent, in world coordinates.
    static std::vector<DrawnTriangle> drawnTriangles(int causticsPass)
    {
        glViewport(0, 0, testWindowWidth, testWindowHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The near value of -60 puts world z = 60 at window depth 0 and z = -60 at depth 1, so
        // depth runs against z. Geometry outside the box is clipped and would not be found.
        glOrtho(-boxHalf, boxHalf, -boxHalf, boxHalf, -boxHalf, boxHalf);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();

        std::vector<GLfloat> buffer(1 << 20);
        // GL requires the buffer to be set before feedback mode is entered, and it writes there
        // until the mode is left. A triangle takes 35 floats (token, corner count, 3 x 11), so
        // there is room for nearly 30,000.
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
        glRenderMode(GL_FEEDBACK);
        GLint depthBefore = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
        drawScene(causticsPass);
        GLint depthAfter = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
        EXPECT_EQ(depthAfter, depthBefore) << "matrix stack unbalanced";
        // Leaving feedback mode returns the number of floats written, or a negative value on
        // overflow. In that case the loop below does not run and the list comes back empty.
        const GLint size = glRenderMode(GL_RENDER);
        EXPECT_GE(size, 0) << "feedback buffer overflow";

        // Each vertex: window x, y, z, RGBA colour, STRQ texture coordinate.
        constexpr int vertexSize = 3 + 4 + 4;
        std::vector<DrawnTriangle> triangles;
        // The buffer is a run of tokens, each followed by its own amount of data. Each branch must
        // step over exactly that amount, or the next float read as a token would be part of a
        // vertex.
        for (GLint i = 0; i < size;) {
            const GLint token = static_cast<GLint>(buffer[i++]);
            if (token == GL_POLYGON_TOKEN) {
                const GLint corners = static_cast<GLint>(buffer[i++]);
                const GLfloat* v = &buffer[i];
                // Undoes the viewport and glOrtho. For the trapdoor at z = 7.5 the window depth is
                // (60 - 7.5) / 120 = 0.4375, and 60 * (1 - 2 * 0.4375) gives 7.5 again. Entries 7
                // and 8 are s and t, after three position and four colour values.
                triangles.push_back({v[0] / testWindowWidth * 2.0f * boxHalf - boxHalf,
                                     v[1] / testWindowHeight * 2.0f * boxHalf - boxHalf,
                                     boxHalf * (1.0f - 2.0f * v[2]), v[7], v[8]});
                // Uses the stored corner count, because clipping can give a triangle more than
                // three corners.
                i += corners * vertexSize;
            } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                       token == GL_COPY_PIXEL_TOKEN) {
                i += vertexSize;
            } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
                i += 2 * vertexSize;
            } else if (token == GL_PASS_THROUGH_TOKEN) {
                i += 1;
            } else {
                // The length of an unknown record is not known, so there is no way to find the
                // next token and reading stops.
                ADD_FAILURE() << "unexpected feedback token " << token;
                break;
            }
        }
        return triangles;
    }

    static bool drawnAt(const DrawnTriangle& t, Vec3f place)
    {
        return std::fabs(t.x - place.x) < placementTolerance && std::fabs(t.y - place.y) < placementTolerance &&
               std::fabs(t.z - place.z) < placementTolerance;
    }

    // Counts rather than just finds, so a mesh drawn twice in a pass fails a test as surely as one
    // left out.
    static int countAt(const std::vector<DrawnTriangle>& triangles, Vec3f place)
    {
        int count = 0;
        for (const DrawnTriangle& t : triangles) count += drawnAt(t, place) ? 1 : 0;
        return count;
    }

    std::vector<Wavorin::ObjStruct> savedMeshes;
    std::vector<Wavorin::ObjStruct> savedFishFrames;
    int savedFishIndex = 0;
    float savedFishTimer = 0.0f;
    std::vector<Wavorin::PyramidBubble> savedBubbles;
    Wavorin::ObjStruct savedTrapdoor;
    Wavorin::ObjStruct savedCagedFish;
    bool savedEndSequence = false;
    CarryBubble savedBubble;
    FrustumPlanes savedPlanes{};
    // Must be as large as scenery.sceneTextures, since both copies take their size from that
    // array.
    unsigned savedTextures[sceneTextureCount] = {};
};

TEST_F(ScenePass, WithCullingOffEverythingIsDrawnInEveryPass)
{
    // Planes that would reject any sphere: with the toggle off they must not be consulted.
    for (float* plane : drawing.frustumPlanes.plane) {
        // With a zero normal, the plane equation gives -1000 at any point, so even a large sphere
        // counts as far outside.
        plane[0] = plane[1] = plane[2] = 0.0f;
        plane[3] = -1000.0f;
    }
    // Pass 0 is the textured pass and pass 1 the caustics pass.
    for (int pass : {0, 1}) {
        const std::vector<DrawnTriangle> triangles = drawnTriangles(pass);
        for (int row = 0; row < sceneryPlacementCount; ++row) {
            EXPECT_EQ(countAt(triangles, placementOf(sceneryPlacements[row])), 1)
                << "pass " << pass << " row " << row + 1;
        }
        EXPECT_EQ(countAt(triangles, terrainPlace), 1) << "pass " << pass;
        EXPECT_EQ(countAt(triangles, fishPlace), 1) << "pass " << pass;
        EXPECT_EQ(countAt(triangles, trapdoorPlace), 1) << "pass " << pass << ": pyramid";
    }
}

TEST_F(ScenePass, WithCullingOnWhatLiesBehindTheCameraIsSkipped)
{
    // Looking along -x from (-5, 0, 0): the cage, the volcano at (-2, -3.4, -15) and the pyramid lie
    // behind the eye, the stone at (-12, -3.35, -2) straight ahead.
    extractPlanesFor({-5.0f, 0.0f, 0.0f}, fishPlace);
    settings.frustumCulling = true;
    struct Expectation {
        const char* what;
        Vec3f place;
        int drawn;
    };
    // The rows are picked by index, so reordering sceneryPlacements changes what these labels
    // refer to. The stone is 7 units ahead and 3.35 below the eye; half the view's height there is
    // 7 * tan(30°), about 4.04, so it is in view. The terrain's place at x = 3 is behind the eye,
    // yet it must be drawn.
    const Expectation expectations[] = {
        {"cage", placementOf(sceneryPlacements[0]), 0},
        {"volcano behind", placementOf(sceneryPlacements[8]), 0},
        {"pyramid", trapdoorPlace, 0},
        {"stone ahead", placementOf(sceneryPlacements[2]), 1},
        {"terrain, never culled", terrainPlace, 1},
        {"fish, never culled", fishPlace, 1},
    };
    for (int pass : {0, 1}) {
        const std::vector<DrawnTriangle> triangles = drawnTriangles(pass);
        for (const Expectation& e : expectations)
            EXPECT_EQ(countAt(triangles, e.place), e.drawn) << e.what << " in pass " << pass;
    }
}

TEST_F(ScenePass, PictureFrameOnlyWhileShown)
{
    const Vec3f frame = placementOf(sceneryPlacements[5]);
    for (bool shown : {false, true}) {
        drawing.showPictureFrame = shown;
        for (int pass : {0, 1}) EXPECT_EQ(countAt(drawnTriangles(pass), frame), shown ? 1 : 0) << "pass " << pass;
    }
}

TEST_F(ScenePass, NoPassStepsTheFishAnimation)
{
    // SetUp leaves the delta at 0, with which a step by elapsed time would not show in the timer.
    frameTime.frameDelta = 0.1f;
    fishAnimation.fishFrameTimer = 0.0f;
    drawnTriangles(1);
    EXPECT_EQ(fishAnimation.fishFrameTimer, 0.0f) << "the caustics pass stepped the animation";
    drawnTriangles(0);
    EXPECT_EQ(fishAnimation.fishFrameTimer, 0.0f) << "the textured pass stepped the animation";
}

TEST_F(ScenePass, CarriedBubbleIsDrawnAtTheFish)
{
    game.carryBubble.carried = true;
    // Moves the bubble from its parked position to the fish. The checks read the stored position
    // after the pass, so they would also notice a pass that shifted it.
    keepCarriedBubbleAtFish();
    drawnTriangles(0);
    EXPECT_EQ(game.carryBubble.x, fishPlace.x);
    EXPECT_EQ(game.carryBubble.y, fishPlace.y);
    EXPECT_EQ(game.carryBubble.z, fishPlace.z);
}

TEST_F(ScenePass, TerrainTexturesFromItsObjectPlanesOnlyInTexturedPasses)
{
    // Object planes work on mesh coordinates before placement. At the marker's origin s = 0 + 0.25
    // and t = 0 + 0.75; had the terrain's world position been used, s would be 3.25 and t -2.75.
    const GLfloat planeS[4] = {1.0f, 0.0f, 0.0f, 0.25f};
    const GLfloat planeT[4] = {0.0f, 1.0f, 0.0f, 0.75f};
    glTexGenfv(GL_S, GL_OBJECT_PLANE, planeS);
    glTexGenfv(GL_T, GL_OBJECT_PLANE, planeT);
    // The marker has no texture coordinates of its own, so without generation its vertices take
    // this current one. It is set once and must survive the textured pass, which runs first.
    glTexCoord2f(0.5f, 0.5f);
    struct Case {
        int pass;
        float s, t;
    };
    // In the caustics pass generation is whatever the caller set (here off), so the current
    // coordinate carries through.
    for (const Case& c : {Case{0, 0.25f, 0.75f}, Case{1, 0.5f, 0.5f}}) {
        // Without this flag, a pass that never drew the terrain would skip the comparisons and
        // still succeed.
        bool found = false;
        for (const DrawnTriangle& t : drawnTriangles(c.pass)) {
            if (drawnAt(t, terrainPlace)) {
                found = true;
                EXPECT_FLOAT_EQ(t.s, c.s) << "pass " << c.pass;
                EXPECT_FLOAT_EQ(t.t, c.t) << "pass " << c.pass;
            }
        }
        EXPECT_TRUE(found) << "pass " << c.pass;
    }
}

TEST_F(ScenePass, TexturedPassLeavesTexturingOnAndGenerationOff)
{
    drawnTriangles(0);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    // Generation is needed for the terrain in this pass. If it stayed on, whatever is drawn next
    // would get generated coordinates in place of its own.
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T));
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<unsigned>(bound), scenery.sceneTextures[6]) << "the grass rows are drawn last";
    GLfloat shininess = 0.0f;
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    EXPECT_FLOAT_EQ(shininess, 12.8f);
}

TEST_F(ScenePass, CausticsPassBindsNoTextureOfItsOwn)
{
    // A newly generated name differs from the scene's live texture names, so a bind of one of
    // those during the pass would show in the query afterwards. It needs no image, as just the
    // binding is compared.
    GLuint causticsFrame = 0;
    glGenTextures(1, &causticsFrame);
    glBindTexture(GL_TEXTURE_2D, causticsFrame);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    drawnTriangles(1);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), causticsFrame);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_T));
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDeleteTextures(1, &causticsFrame);
}

TEST(Fog, ApplyFogSetsTheSeaColourAndDensity)
{
    // Starts from values other than those expected, so the checks pass only if applyFog sets them
    // itself. The hint matters most here: GL_DONT_CARE is also GL's default.
    glDisable(GL_FOG);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glHint(GL_FOG_HINT, GL_NICEST);
    applyFog();

    EXPECT_TRUE(glIsEnabled(GL_FOG));
    GLint mode = 0;
    glGetIntegerv(GL_FOG_MODE, &mode);
    EXPECT_EQ(mode, GL_EXP2);
    GLint hint = 0;
    glGetIntegerv(GL_FOG_HINT, &hint);
    EXPECT_EQ(hint, GL_DONT_CARE);
    // Fog and clear colour have to match, so that distant geometry fades into the background
    // without a visible edge.
    const GLfloat seaColour[4] = {0.1f, 0.55f, 0.6f, 1.0f};
    GLfloat fogColour[4] = {};
    GLfloat clearColour[4] = {};
    glGetFloatv(GL_FOG_COLOR, fogColour);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(fogColour[i], seaColour[i]) << i;
        EXPECT_FLOAT_EQ(clearColour[i], seaColour[i]) << i;
    }
    // In GL_EXP2 mode only the density affects the picture: at 20 units the factor is exp(-(0.05 *
    // 20)^2), about 0.37 of the object's own colour. Start and end apply to GL_LINEAR alone but
    // are still part of the state checked.
    const struct {
        GLenum name;
        float value;
    } values[] = {{GL_FOG_DENSITY, 0.05f}, {GL_FOG_START, 7.0f}, {GL_FOG_END, 18.0f}};
    for (const auto& v : values) {
        GLfloat actual = 0.0f;
        glGetFloatv(v.name, &actual);
        EXPECT_FLOAT_EQ(actual, v.value) << v.name;
    }
    glDisable(GL_FOG);
}
}  // namespace
