// Mesh drawing in a real context: what reaches GL (captured by feedback) and the texture state left.
#include "assets/obj_struct.h"
#include "gl/gl_test_window.h"
#include "render/drawing_state.h"
#include "render/geometry.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Wavorin::ObjStruct;

// Draws small meshes with ObjStruct::draw and checks two results: the corners that reach GL and
// the texture state left behind. meshFrom parses the mesh from text and giveSkin may add a
// six-pixel picture. captureCorners then runs the draw in feedback mode, under a projection that
// returns positions as they were sent. The GL context is shared state, so tests set a known
// starting point with setTextureState where it matters. textureState and boundLevelZero look at
// whatever texture is bound, so they are called while the draw's binding still stands.
struct SentCorner {
    float x, y, s, t;
};

// Window coordinates equal the coordinates sent: an orthographic box the size of the window.
void useWindowCoordinates()
{
    glViewport(0, 0, testWindowWidth, testWindowHeight);
    // Feedback reports texture coordinates after the texture matrix, so it must be the identity
    // for s and t to come back as sent.
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A triangle crossing the edge of this box would be clipped and come back with other corners,
    // so test positions have to stay inside the window even after scaling.
    glOrtho(0, testWindowWidth, 0, testWindowHeight, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Culling would drop triangles that face away, and texture generation would replace the s and
    // t under test.
    for (GLenum cap : {GL_LIGHTING, GL_CULL_FACE, GL_DEPTH_TEST, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_FOG}) {
        glDisable(cap);
    }
}

// Every corner of every triangle drawn, in order.
std::vector<SentCorner> captureCorners(const std::function<void()>& draw)
{
    // These matrices and switches are not put back, so a test that depends on others has to set
    // them after a capture.
    useWindowCoordinates();
    // A triangle takes 2 + 3 * 12 = 38 floats, so 65536 floats hold 1724 triangles.
    std::vector<GLfloat> buffer(1 << 16);
    // GL accepts a feedback buffer only outside feedback mode, so this comes before the switch.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_4D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // Leaving feedback mode returns the number of floats written, or a negative number on
    // overflow. In that case the loop below does not run and the result is empty.
    const GLint size = glRenderMode(GL_RENDER);
    EXPECT_GE(size, 0) << "feedback buffer overflow";
    // Each corner: window x, y, z, w, RGBA colour, STRQ texture coordinate.
    constexpr int cornerFloats = 4 + 4 + 4;
    std::vector<SentCorner> corners;
    for (GLint i = 0; i < size;) {
        const GLint token = static_cast<GLint>(buffer[i++]);
        // The length of any other record is not worked out here, so the rest of the buffer could
        // not be read in step.
        if (token != GL_POLYGON_TOKEN) {
            ADD_FAILURE() << "unexpected feedback token " << token;
            break;
        }
        // The corner count from the record drives the loop, so i reaches the next token even when
        // the check for 3 fails.
        const GLint count = static_cast<GLint>(buffer[i++]);
        EXPECT_EQ(count, 3);
        for (GLint c = 0; c < count; ++c, i += cornerFloats) {
            // Offsets 0 and 1 are x and y, 2 and 3 are z and w, 4 to 7 the colour, 8 and 9 s and
            // t.
            corners.push_back({buffer[i], buffer[i + 1], buffer[i + 8], buffer[i + 9]});
        }
    }
    return corners;
}

// A function that returns a value cannot use ASSERT, so a failed parse is recorded and the mesh is
// returned all the same.
ObjStruct meshFrom(const std::string& text)
{
    std::istringstream in(text);
    ObjStruct mesh;
    EXPECT_TRUE(mesh.loadObj(in, "test mesh"));
    return mesh;
}

// Three positions of a triangle inside the window, and texture coordinates 0.1 .. 0.6.
const std::string triangleData = "v 100 100 0\nv 300 100 0\nv 100 300 0\nv 300 300 0\n"
                                 "vt 0.1 0.2\nvt 0.3 0.4\nvt 0.5 0.6\n";

// A 3x2 skin: rows of 9 bytes, so GL's default row alignment of 4 would misread it.
void giveSkin(ObjStruct& mesh, unsigned textureName)
{
    // The mesh keeps a pointer to the path, so the string has static storage and outlives every
    // mesh.
    static const char* const skinPath = "models/fish.bmp";
    mesh.texturePath = skinPath;
    // The mesh only stores the name here; each test that generates one also deletes it.
    mesh.textureName = textureName;
    mesh.imageWidth = 3;
    mesh.imageHeight = 2;
    // Two rows of 3 pixels at 3 bytes make 18, and the mesh takes ownership. With an alignment of
    // 4 the second row would be read from byte 12 instead of byte 9.
    mesh.pixels.reset(new unsigned char[18]{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 180});
}

// Reads back level 0 of the bound texture. GL writes the whole level whatever size is passed, so
// width and height must be the real ones.
std::vector<unsigned char> boundLevelZero(int width, int height)
{
    std::vector<unsigned char> texels(static_cast<std::size_t>(width) * height * 3);
    // With the default alignment of 4, the second row of a 3x2 skin would start at byte 12 and end
    // at 21, past the 18 bytes reserved.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return texels;
}

struct TextureState {
    bool enabled;
    GLint bound;
    GLint envMode;
};

TextureState textureState()
{
    TextureState state{glIsEnabled(GL_TEXTURE_2D) == GL_TRUE, 0, 0};
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &state.bound);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &state.envMode);
    return state;
}

void setTextureState(const TextureState& state)
{
    if (state.enabled) {
        glEnable(GL_TEXTURE_2D);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    // Binding a name that was only generated so far creates its texture object; 0 selects the
    // default texture.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(state.bound));
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, state.envMode);
}

// The scale applies to both kinds of coordinate: at 1.5, x = 300 becomes 450 and s = 0.5 becomes
// 0.75.
TEST(MeshDraw, ScaleMultipliesPositionsAndTextureCoordinates)
{
    const ObjStruct mesh = meshFrom(triangleData + "f 1/1 2/2 3/3\n");
    for (float scale : {1.0f, 0.1f, 1.5f}) {
        SCOPED_TRACE(scale);
        const std::vector<SentCorner> corners = captureCorners([&] { mesh.draw(scale); });
        ASSERT_EQ(corners.size(), 3u);
        const float xs[3] = {100, 300, 100};
        const float ys[3] = {100, 100, 300};
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(corners[c].x, scale * xs[c], 1e-3);
            EXPECT_NEAR(corners[c].y, scale * ys[c], 1e-3);
            EXPECT_NEAR(corners[c].s, scale * (0.1f + 0.2f * c), 1e-5);
            EXPECT_NEAR(corners[c].t, scale * (0.2f + 0.2f * c), 1e-5);
        }
    }
}

TEST(MeshDraw, CornersWithoutATextureNumberCarryThePreviousCoordinate)
{
    const ObjStruct mesh = meshFrom(triangleData +
                                    "f 1 2/1 3/0\n"      // first corner keeps what the caller left
                                    "f 1/-1 2/2 3\n"     // the next face does not reset it either
                                    "f 1/9 2/3 3/-5\n"); // 9 lies past the coordinates: carried too
    const std::vector<SentCorner> corners = captureCorners([&] {
        // Set right before the draw, because the first corner has no texture number and takes
        // whatever is current.
        glTexCoord2f(0.75f, 0.25f);
        mesh.draw(1.0f);
    });
    ASSERT_EQ(corners.size(), 9u);
    // Only 2/1, 2/2 and 2/3 name a valid coordinate, and each value lasts until the next of them.
    // Corner 0 keeps the caller's 0.75, corners 1 to 3 have 0.1, 4 to 6 have 0.3, and the last two
    // 0.5.
    const float expectedS[9] = {0.75f, 0.1f, 0.1f, 0.1f, 0.3f, 0.3f, 0.3f, 0.5f, 0.5f};
    const float expectedT[9] = {0.25f, 0.2f, 0.2f, 0.2f, 0.4f, 0.4f, 0.4f, 0.6f, 0.6f};
    for (int c = 0; c < 9; ++c) {
        SCOPED_TRACE(c);
        EXPECT_NEAR(corners[c].s, expectedS[c], 1e-5);
        EXPECT_NEAR(corners[c].t, expectedT[c], 1e-5);
    }
}

// The mesh has four positions, so only numbers 1 to 4 are valid, and one bad number drops the
// whole triangle. Negative numbers do not count back from the end. The two extremes of int would
// overflow in arithmetic such as n - 1 or 3 * n done ahead of the range check.
TEST(MeshDraw, TrianglesWithPositionNumbersOutOfRangeAreSkipped)
{
    const ObjStruct mesh = meshFrom(triangleData +
                                    "f 0 2 3\nf 1 -2 3\nf 1 2 5\nf 1 2 2147483647\nf -2147483648 2 3\n"
                                    "f 2 4 3\n");
    const std::vector<SentCorner> corners = captureCorners([&] { mesh.draw(1.0f, 1); });
    ASSERT_EQ(corners.size(), 3u);
    // Face 2 4 3 starts at (300, 100), while a face starting at position 1 would give x = 100
    // here.
    EXPECT_NEAR(corners[0].x, 300, 1e-3);
    EXPECT_NEAR(corners[1].y, 300, 1e-3);
    EXPECT_NEAR(corners[2].x, 100, 1e-3);
}

TEST(MeshDraw, SkinIsUploadedBoundAndTexturingSwitchedOffAfter)
{
    GLuint skinTexture = 0;
    glGenTextures(1, &skinTexture);
    ObjStruct mesh = meshFrom(triangleData + "f 1/1 2/2 3/3\n");
    giveSkin(mesh, skinTexture);
    for (bool callerEnabled : {false, true}) {
        SCOPED_TRACE(callerEnabled);
        // Texture 0 and GL_MODULATE both differ from what the draw should leave, so a draw that
        // changed nothing would fail.
        setTextureState({callerEnabled, 0, GL_MODULATE});
        const std::vector<SentCorner> corners = captureCorners([&] { mesh.draw(1.0f); });
        EXPECT_EQ(corners.size(), 3u);
        const TextureState after = textureState();
        // Texturing ends up off even when the caller had it on, so a caller that needs it must
        // enable it again.
        EXPECT_FALSE(after.enabled);
        EXPECT_EQ(after.bound, static_cast<GLint>(skinTexture));
        EXPECT_EQ(after.envMode, GL_DECAL);
        EXPECT_EQ(boundLevelZero(3, 2), std::vector<unsigned char>(mesh.pixels.get(), mesh.pixels.get() + 18));
        GLint filter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
        // GL's default minifying filter needs mipmaps. With level 0 alone the texture would be
        // incomplete and would not be applied.
        EXPECT_EQ(filter, GL_LINEAR);
        GLint alignment = 0;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        EXPECT_EQ(alignment, 4) << "the caller's unpack alignment comes back";
    }
    glDeleteTextures(1, &skinTexture);
}

// A second argument of 1 draws with the caller's texture although the mesh has a skin; 0 uses the
// skin.
TEST(MeshDraw, KeepCallerTextureSendsTheSameTrianglesAndTouchesNoTextureState)
{
    GLuint callerTexture = 0;
    GLuint skinTexture = 0;
    glGenTextures(1, &callerTexture);
    glGenTextures(1, &skinTexture);
    ObjStruct mesh = meshFrom(triangleData + "f 1/1 2/2 3/3\nf 2/3 4/2 3/1\n");
    giveSkin(mesh, skinTexture);
    // The reference: two triangles, six corners, drawn with the skin.
    const std::vector<SentCorner> withSkin = captureCorners([&] { mesh.draw(0.5f, 0); });
    // One caller has texturing on and one off, and neither uses GL_DECAL, the mode a skinned draw
    // sets.
    for (const TextureState& caller : {TextureState{true, static_cast<GLint>(callerTexture), GL_MODULATE},
                                       TextureState{false, static_cast<GLint>(callerTexture), GL_REPLACE}}) {
        SCOPED_TRACE(caller.enabled);
        setTextureState(caller);
        const std::vector<SentCorner> kept = captureCorners([&] { mesh.draw(0.5f, 1); });
        const TextureState after = textureState();
        EXPECT_EQ(after.enabled, caller.enabled);
        EXPECT_EQ(after.bound, caller.bound);
        EXPECT_EQ(after.envMode, caller.envMode);
        ASSERT_EQ(kept.size(), withSkin.size());
        for (std::size_t c = 0; c < kept.size(); ++c) {
            // Exact equality is meant, because the flag may change the texture state but not the
            // numbers sent.
            EXPECT_EQ(kept[c].x, withSkin[c].x);
            EXPECT_EQ(kept[c].y, withSkin[c].y);
            EXPECT_EQ(kept[c].s, withSkin[c].s);
            EXPECT_EQ(kept[c].t, withSkin[c].t);
        }
    }
    glDeleteTextures(1, &callerTexture);
    glDeleteTextures(1, &skinTexture);
}

TEST(MeshDraw, SkinlessMeshLeavesTexturingAsTheCallerSetIt)
{
    GLuint callerTexture = 0;
    glGenTextures(1, &callerTexture);
    const ObjStruct mesh = meshFrom(triangleData + "f 1/1 2/2 3/3\n");
    for (const TextureState& caller : {TextureState{true, static_cast<GLint>(callerTexture), GL_MODULATE},
                                       TextureState{false, 0, GL_REPLACE}}) {
        // -1 stands for leaving the argument out, so the default is covered along with 0 and 1.
        for (int keep : {-1, 0, 1}) {
            SCOPED_TRACE(testing::Message() << caller.enabled << " keep " << keep);
            setTextureState(caller);
            const std::vector<SentCorner> corners =
                captureCorners([&] { keep < 0 ? mesh.draw(1.0f) : mesh.draw(1.0f, keep); });
            EXPECT_EQ(corners.size(), 3u);
            const TextureState after = textureState();
            EXPECT_EQ(after.enabled, caller.enabled);
            EXPECT_EQ(after.bound, caller.bound);
            EXPECT_EQ(after.envMode, caller.envMode);
        }
    }
    glDeleteTextures(1, &callerTexture);
}

// Having no triangles must not end the draw before the skin is uploaded and bound.
TEST(MeshDraw, SkinnedMeshWithoutFacesStillUploadsItsSkin)
{
    GLuint skinTexture = 0;
    glGenTextures(1, &skinTexture);
    ObjStruct mesh = meshFrom("v 1 2 3\n");
    giveSkin(mesh, skinTexture);
    EXPECT_TRUE(captureCorners([&] { mesh.draw(1.0f); }).empty());
    EXPECT_EQ(textureState().bound, static_cast<GLint>(skinTexture));
    EXPECT_EQ(boundLevelZero(3, 2), std::vector<unsigned char>(mesh.pixels.get(), mesh.pixels.get() + 18));
    glDeleteTextures(1, &skinTexture);
}

TEST(MeshDraw, CopyOfSkinnedMeshDrawsAfterTheOriginalIsGone)
{
    GLuint skinTexture = 0;
    glGenTextures(1, &skinTexture);
    auto original = std::make_unique<ObjStruct>(meshFrom(triangleData + "f 1/1 2/2 3/3\n"));
    giveSkin(*original, skinTexture);
    // Taken now, because the original's pixels go away with it below.
    const std::vector<unsigned char> skin(original->pixels.get(), original->pixels.get() + 18);
    std::vector<ObjStruct> frames;
    frames.push_back(*original);
    // From here the copy must not depend on anything the original owned.
    original.reset();
    EXPECT_EQ(captureCorners([&] { frames[0].draw(1.0f); }).size(), 3u);
    EXPECT_EQ(boundLevelZero(3, 2), skin);
    glDeleteTextures(1, &skinTexture);
}

// The arrays kept per mesh and scale against the corners sent one by one, as drawing did before it
// kept them: the same triangles and coordinates while the coordinate current at the start, the
// positions (as the trapdoor's), the faces and the scale change from draw to draw.
TEST(MeshDraw, KeptArraysSendWhatCornerByCornerDrawingSends)
{
    // The first corner has no texture number, so what is sent depends on the coordinate current at
    // the start, and kept arrays have to follow it.
    ObjStruct mesh = meshFrom(triangleData + "f 1 2/1 3/2\nf 2/3 4 3\nf 4/0 1 2/2\n");
    const auto sentBothWays = [&mesh](float scale, float s, float t, const char* what) {
        SCOPED_TRACE(what);
        const auto draw = [&] {
            // Set before both draws, because the first one leaves its last corner's coordinate
            // current.
            glTexCoord2f(s, t);
            mesh.draw(scale);
        };
        // With exactDrawing off the corners go one by one and serve as the reference; with it on
        // the kept arrays are used. It stays on afterwards.
        drawing.exactDrawing = false;
        const std::vector<SentCorner> oneByOne = captureCorners(draw);
        drawing.exactDrawing = true;
        const std::vector<SentCorner> kept = captureCorners(draw);
        ASSERT_EQ(kept.size(), oneByOne.size());
        // Two empty captures would agree with each other and prove nothing.
        ASSERT_FALSE(kept.empty());
        for (std::size_t c = 0; c < kept.size(); ++c) {
            EXPECT_FLOAT_EQ(kept[c].x, oneByOne[c].x) << c;
            EXPECT_FLOAT_EQ(kept[c].y, oneByOne[c].y) << c;
            EXPECT_FLOAT_EQ(kept[c].s, oneByOne[c].s) << c;
            EXPECT_FLOAT_EQ(kept[c].t, oneByOne[c].t) << c;
        }
        // The coordinate left current is the last corner's either way.
        GLfloat left[4] = {};
        // GL leaves the current coordinate undefined after drawing from an array, so the mesh has
        // to set it itself.
        glGetFloatv(GL_CURRENT_TEXTURE_COORDS, left);
        EXPECT_FLOAT_EQ(left[0], kept.back().s);
    };
    // The order of these calls matters: each follows a draw whose arrays may be reused, and
    // changes an input they depend on, or none.
    sentBothWays(1.0f, 0.75f, 0.25f, "first draw");
    sentBothWays(1.0f, 0.75f, 0.25f, "the same again");
    sentBothWays(1.0f, 0.5f, 0.125f, "another coordinate current at the start");
    sentBothWays(0.5f, 0.5f, 0.125f, "another scale");
    sentBothWays(1.0f, 0.25f, 0.5f, "the first scale again, another coordinate");
    // Written straight into the vector without telling the mesh, so the draw itself has to notice
    // that its arrays are stale.
    for (float& value : mesh.vertices) value += 7.0f;
    sentBothWays(1.0f, 0.25f, 0.5f, "positions moved");
    sentBothWays(0.5f, 0.25f, 0.5f, "positions moved, at the other scale");
    // This is s of the first texture coordinate, which the corner 2/1 uses.
    mesh.texCoords[0] = 0.9f;
    sentBothWays(1.0f, 0.25f, 0.5f, "a texture coordinate changed");
    std::istringstream more("f 3/3 1/1 4\n");
    mesh.loadObj(more, "more faces");
    sentBothWays(1.0f, 0.25f, 0.5f, "a face added");
}

// A skin goes into its texture object once: a later draw binds it without sending the rows again.
// A texture object made again under the skin's name is filled again.
TEST(MeshDraw, ASkinIsUploadedOnceAndAgainOnlyIntoANewObject)
{
    GLuint skinTexture = 0;
    glGenTextures(1, &skinTexture);
    ObjStruct mesh = meshFrom(triangleData + "f 1/1 2/2 3/3\n");
    giveSkin(mesh, skinTexture);
    const std::vector<unsigned char> skin(mesh.pixels.get(), mesh.pixels.get() + 18);
    mesh.draw(1.0f);
    // The draw leaves the skin bound, so this reads the skin's own texels.
    ASSERT_EQ(boundLevelZero(3, 2), skin);
    // A mark in the uploaded texels: a second upload would wipe it.
    const unsigned char mark[3] = {1, 2, 3};
    glBindTexture(GL_TEXTURE_2D, skinTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, mark);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Unbound, so the next draws must bind the skin themselves.
    glBindTexture(GL_TEXTURE_2D, 0);
    mesh.draw(1.0f);
    mesh.draw(1.0f, 0);
    EXPECT_EQ(textureState().bound, static_cast<GLint>(skinTexture));
    std::vector<unsigned char> marked = skin;
    // The expected texels start 1, 2, 3 and then go on with the skin's 40, 50, 60.
    std::copy(mark, mark + 3, marked.begin());
    EXPECT_EQ(boundLevelZero(3, 2), marked);

    // Deleted, the name binds a new, empty object (as GL allows a name it did not hand out).
    glDeleteTextures(1, &skinTexture);
    // The mesh still holds the deleted name, so having uploaded under that name once is not enough
    // to skip the upload.
    mesh.draw(1.0f);
    EXPECT_EQ(boundLevelZero(3, 2), skin);
    glDeleteTextures(1, &skinTexture);
}

// A mesh built before the window has texture name 0: its skin gets an object of its own, so GL's
// default texture, anyone's to fill, neither holds it nor loses what it held.
TEST(MeshDraw, ASkinWithoutANameGetsItsOwnObjectAndLeavesTheDefaultTexture)
{
    ObjStruct mesh = meshFrom(triangleData + "f 1/1 2/2 3/3\n");
    giveSkin(mesh, 0);
    const std::vector<unsigned char> skin(mesh.pixels.get(), mesh.pixels.get() + 18);
    glBindTexture(GL_TEXTURE_2D, 0);
    const unsigned char defaultTexel[3] = {200, 100, 50};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Gives the default texture a size and colour unlike the skin's, so writing the skin into it
    // would show.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, defaultTexel);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The second pass starts with texture 0 bound again, so the draw has to find the skin's object
    // without help from the first.
    for (int draw = 0; draw < 2; ++draw) {
        SCOPED_TRACE(draw);
        EXPECT_EQ(captureCorners([&] { mesh.draw(1.0f); }).size(), 3u);
        const GLint own = textureState().bound;
        EXPECT_NE(own, 0);
        EXPECT_EQ(boundLevelZero(3, 2), skin);
        glBindTexture(GL_TEXTURE_2D, 0);
        EXPECT_EQ(boundLevelZero(1, 1), std::vector<unsigned char>(defaultTexel, defaultTexel + 3));
    }
}

}  // namespace
