// Loading skinned meshes with a GL context: the skin in memory, a reserved texture name, and the
// player fish's ten keyframes each with their own copy of the skin.
#include "assets/fish_animation.h"
#include "assets/image.h"
#include "assets/obj_struct.h"
#include "assets/scenery.h"
#include "gl/test_texture_files.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using Wavorin::ObjStruct;

// Loads fish meshes from files in a temporary directory and checks the geometry, skin and texture
// name they end up with. SetUp writes one skin and ten keyframe files, which the tests load
// through the ObjStruct constructor, loadTextured or loadFishAnimation. Loaded pixels are compared
// with decodedSkin, a separate decoding of the same picture. The keyframes and the current frame
// index are globals, so TearDown resets them.
constexpr int skinWidth = 5;
// A row of 5 pixels takes 15 bytes, not a multiple of 4, so a mistake with row padding would show.
constexpr int skinHeight = 3;

class MeshLoading : public TempWorkingDirectory {
protected:
    void SetUp() override
    {
        // The base class comes first, because the relative paths below must lead into the
        // temporary directory.
        TempWorkingDirectory::SetUp();
        writePicture("models/fish.bmp", IL_BMP, skinWidth, skinHeight, pictureBytes(skinWidth, skinHeight, 10, 40, 90, true));
        for (int i = 1; i <= 10; ++i) {
            // The first x is the file's number, which lets a test tell the keyframes apart and
            // check their order.
            writeText(keyframePath(i), "v " + std::to_string(i) + " 0 0\nv 0 1 0\nv 0 0 1\nvt 0 0\nf 1/1 2/1 3/1\n");
        }
    }
    void TearDown() override
    {
        scenery.fishFrames.clear();
        fishAnimation.fishFrameIndex = 0;
        TempWorkingDirectory::TearDown();
    }

    static std::string keyframePath(int number)
    {
        // Numbers have two digits: 1 gives fish01.obj and 10 gives fish10.obj.
        return "models/animation/fish" + std::string(number < 10 ? "0" : "") + std::to_string(number) + ".obj";
    }

    static std::vector<unsigned char> decodedSkin()
    {
        const RgbImage skin = readImageRgb("models/fish.bmp", IL_BMP);
        return std::vector<unsigned char>(skin.pixels.get(), skin.pixels.get() + skin.width * skin.height * 3);
    }

    static std::vector<unsigned char> skinOf(const ObjStruct& mesh)
    {
        return std::vector<unsigned char>(mesh.pixels.get(), mesh.pixels.get() + mesh.imageWidth * mesh.imageHeight * 3);
    }
};

TEST_F(MeshLoading, FishSkinConstructorLoadsMeshSkinAndReservesATextureName)
{
    // Set to something other than GL_DECAL, so the check at the end shows that loading switched
    // it.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    const ObjStruct fish(keyframePath(1).c_str(), Wavorin::fishSkin);
    EXPECT_STREQ(fish.texturePath, "models/fish.bmp");
    EXPECT_TRUE(fish.hasSkin());
    EXPECT_EQ(fish.vertexIndices.size(), 3u);
    EXPECT_NE(fish.textureName, 0u);
    EXPECT_EQ(fish.imageWidth, skinWidth);
    EXPECT_EQ(fish.imageHeight, skinHeight);
    EXPECT_EQ(skinOf(fish), decodedSkin());
    GLint envMode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
    EXPECT_EQ(envMode, GL_DECAL);
}

TEST_F(MeshLoading, MissingFilesAreReportedAndLeaveADrawableMesh)
{
    struct Case {
        const char* objPath;
        const char* imagePath;
        const char* namedInMessage;
    };
    // In each case one file exists and the other does not, and the message must name the missing
    // one.
    const Case cases[] = {
        {"models/animation/fish01.obj", "models/none.bmp", "models/none.bmp"},
        {"models/none.obj", "models/fish.bmp", "models/none.obj"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.namedInMessage);
        ObjStruct mesh;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(mesh.loadTextured(c.objPath, c.imagePath));
        const std::string message = testing::internal::GetCapturedStderr();
        // rfind from position 0 can match only at the start, so the message has to begin with the
        // path.
        EXPECT_EQ(message.rfind(std::string(c.namedInMessage) + ": ", 0), 0u) << message;
        // On two char pointers this compares addresses: the mesh keeps the caller's pointer, and
        // the string must outlive it.
        EXPECT_EQ(mesh.texturePath, c.imagePath);
        EXPECT_GE(mesh.imageWidth, 1);
        // Even without a picture the mesh holds some pixels, so drawing has something to upload.
        EXPECT_TRUE(mesh.pixels);
        EXPECT_TRUE(mesh.draw(1.0f));
        glDisable(GL_TEXTURE_2D);
    }
}

TEST_F(MeshLoading, KeyframesLoadInOrderEachWithItsOwnSkinCopyAndName)
{
    loadFishAnimation();
    ASSERT_EQ(scenery.fishFrames.size(), 10u);
    const std::vector<unsigned char> skin = decodedSkin();
    std::set<unsigned> names;
    std::set<const unsigned char*> blocks;
    for (std::size_t i = 0; i < scenery.fishFrames.size(); ++i) {
        SCOPED_TRACE(i);
        const ObjStruct& frame = scenery.fishFrames[i];
        // Three positions of three floats; fatal, since the next check reads the first one.
        ASSERT_EQ(frame.vertices.size(), 9u);
        EXPECT_EQ(frame.vertices[0], static_cast<float>(i + 1)) << "keyframe file of index " << i;
        EXPECT_STREQ(frame.texturePath, "models/fish.bmp");
        EXPECT_EQ(skinOf(frame), skin);
        names.insert(frame.textureName);
        blocks.insert(frame.pixels.get());
    }
    // Sets drop duplicates, so ten entries mean that no two frames share a texture name, and
    // below, a pixel block.
    EXPECT_EQ(names.size(), 10u);
    EXPECT_EQ(names.count(0u), 0u);
    EXPECT_EQ(blocks.size(), 10u);

    // The built meshes are gone; the copies still draw their skins.
    EXPECT_TRUE(currentFishFrame().draw(1.0f, 0));
    std::vector<unsigned char> uploaded(skin.size());
    // With an alignment of 4 each 15-byte row would start 16 bytes after the last, and the third
    // would end at 47, past the 45 bytes reserved.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, uploaded.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    EXPECT_EQ(uploaded, skin);
}

}  // namespace
