// The scene and caustics loaders in a real context: which files, which entry, which parameters.
#include "assets/image.h"
#include "assets/scenery.h"
#include "assets/textures.h"
#include "gl/test_texture_files.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

struct Size {
    int width, height;
};

// Row i of the scene table gets its own colour and a size, most of them not powers of two.
const Size sceneSizes[sceneTextureCount] = {{3, 5}, {7, 2}, {16, 16}, {10, 6}, {1, 1}, {33, 17}, {5, 5}};

// The result wraps modulo 256, so channel(4, 90, 60) is 420 % 256 = 164. The red that
// writeSceneFiles asks for runs from 10 in row 0 to 220 in row 6 without wrapping, which keeps the
// rows distinct.
unsigned char channel(int index, int factor, int offset) { return static_cast<unsigned char>((index * factor + offset) % 256); }

// The base class moves each test into its own temporary directory, so the relative paths written
// here and opened by the loaders meet there and not in the real models folder.
class TextureLoading : public TempWorkingDirectory {
protected:
    // Each picture is one flat colour, so scaling it to another size leaves the colour unchanged
    // and a single texel is enough to recognise the file.
    void writeSceneFiles()
    {
        for (int i = 0; i < sceneTextureCount; ++i) {
            writePicture(sceneTextureFiles[i], IL_JPG, sceneSizes[i].width, sceneSizes[i].height,
                         pictureBytes(sceneSizes[i].width, sceneSizes[i].height, channel(i, 35, 10),
                                      channel(i, 175, 30), channel(i, 90, 60)));
        }
    }

    // Both ends are included. Frame 8 gets the colour (88, 106, 200) and frame 23 gets (253, 211,
    // 200).
    void writeCausticFiles(int first, int last)
    {
        for (int frame = first; frame <= last; ++frame) {
            writePicture(causticPath(frame), IL_TIF, 8, 6, pictureBytes(8, 6, channel(frame, 11, 0), channel(frame, 7, 50), 200));
        }
    }

    // The frame number is padded to two digits, so frame 8 becomes save.08.tif.
    static std::string causticPath(int frame)
    {
        char path[64];
        std::snprintf(path, sizeof path, "models/caustics/save.%02d.tif", frame);
        return path;
    }
};

struct LevelZero {
    GLint width = 0, height = 0;
    std::vector<unsigned char> texels;
};

// Reads whatever texture is bound to GL_TEXTURE_2D, so callers bind the one they mean first.
LevelZero boundLevelZero()
{
    LevelZero level;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &level.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &level.height);
    level.texels.resize(static_cast<std::size_t>(level.width) * level.height * 3);
    // With the usual alignment of 4, each row would start on a multiple of four bytes: a 2x2 RGB
    // level has 6-byte rows, and its second row would end at byte 14 of a 12-byte buffer. The
    // value is put back to GL's initial 4 afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, level.texels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return level;
}

// n & (n - 1) clears the lowest set bit: 16 & 15 is 0, while 10 & 9 leaves 8. Zero would pass that
// test too, hence n > 0.
bool isPowerOfTwo(GLint n) { return n > 0 && (n & (n - 1)) == 0; }

// The texture holds the file's (one-colour) picture: its first texel is the decoded first pixel.
void expectHoldsPicture(GLuint texture, const std::string& path, ILenum type)
{
    SCOPED_TRACE(path);
    // A generated name counts as a texture only once it has been bound. A failed ASSERT leaves
    // this helper alone; the calling test goes on.
    ASSERT_TRUE(glIsTexture(texture));
    glBindTexture(GL_TEXTURE_2D, texture);
    const LevelZero level = boundLevelZero();
    EXPECT_TRUE(isPowerOfTwo(level.width) && isPowerOfTwo(level.height)) << level.width << "x" << level.height;
    // The expected colour is decoded from the file again, not taken from the numbers written,
    // because JPEG is lossy. The tolerance of 1 below leaves room for rounding in the scaling.
    const RgbImage decoded = readImageRgb(path.c_str(), type);
    ASSERT_FALSE(level.texels.empty());
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(level.texels[c], decoded.pixels[c], 1) << "channel " << c;
    }
    // The whole chain is built, down to 1x1.
    GLint last = 0;
    // Finds the index of the 1x1 level from the longer side: for 16x8 it stops at 4, as 16 >> 5 is
    // 0.
    while ((std::max(level.width, level.height) >> (last + 1)) > 0) {
        ++last;
    }
    GLint lastWidth = 0, lastHeight = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, last, GL_TEXTURE_WIDTH, &lastWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, last, GL_TEXTURE_HEIGHT, &lastHeight);
    // A level that was not defined reports width and height 0, so a chain that stops early gives 0
    // here.
    EXPECT_EQ(lastWidth * lastHeight, 1);
}

void expectParameters(GLuint texture, GLint minFilter, GLint magFilter)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    const GLenum names[4] = {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T};
    const GLint expected[4] = {minFilter, magFilter, GL_REPEAT, GL_REPEAT};
    for (int p = 0; p < 4; ++p) {
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, names[p], &value);
        EXPECT_EQ(value, expected[p]) << "parameter " << p;
    }
}

TEST_F(TextureLoading, EntryIHoldsRowIWithSceneParametersWhateverTheSize)
{
    writeSceneFiles();
    // Capturing starts after the files are written, so only what the loader prints is judged.
    testing::internal::CaptureStderr();
    loadSceneTextures();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), scenery.sceneTextures[6]) << "the grass image stays bound";
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLint envMode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
    EXPECT_EQ(envMode, GL_DECAL);

    for (int i = 0; i < sceneTextureCount; ++i) {
        expectHoldsPicture(scenery.sceneTextures[i], sceneTextureFiles[i], IL_JPG);
        // The scene images use plain GL_LINEAR for minification, which samples level zero only,
        // although the whole chain exists.
        expectParameters(scenery.sceneTextures[i], GL_LINEAR, GL_LINEAR);
    }
    // Colours differ from row to row, so a mix-up of entries shows.
    glBindTexture(GL_TEXTURE_2D, scenery.sceneTextures[0]);
    const LevelZero first = boundLevelZero();
    glBindTexture(GL_TEXTURE_2D, scenery.sceneTextures[1]);
    EXPECT_NE(boundLevelZero().texels[0], first.texels[0]);
    // The loader leaves texturing enabled; turning it off keeps that state out of the next test.
    glDisable(GL_TEXTURE_2D);
}

TEST_F(TextureLoading, MissingSceneImageStillGivesABindableGreyTexture)
{
    writeSceneFiles();
    std::filesystem::remove(sceneTextureFiles[3]);
    testing::internal::CaptureStderr();
    loadSceneTextures();
    const std::string message = testing::internal::GetCapturedStderr();
    // rfind with position 0 can match only at the very start, so this is a "begins with" check on
    // the file name.
    EXPECT_EQ(message.rfind(std::string(sceneTextureFiles[3]) + ": ", 0), 0u) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1);
    ASSERT_TRUE(glIsTexture(scenery.sceneTextures[3]));
    glBindTexture(GL_TEXTURE_2D, scenery.sceneTextures[3]);
    // Comparing whole vectors checks the size as well: three bytes mean a single 1x1 texel.
    EXPECT_EQ(boundLevelZero().texels, (std::vector<unsigned char>{128, 128, 128}));
    // The row after the missing one must still load into its own entry.
    expectHoldsPicture(scenery.sceneTextures[4], sceneTextureFiles[4], IL_JPG);
    glDisable(GL_TEXTURE_2D);
}

// Names of the files opened in a directory while `load` runs, in order.
std::vector<std::string> filesOpenedIn(const char* directory, void (*load)())
{
    // Non-blocking, so that the read loop below ends with an error once the queue is empty instead
    // of waiting for more events. The watch is set before load runs, or its opens would go unseen.
    const int watcher = inotify_init1(IN_NONBLOCK);
    EXPECT_GE(watcher, 0);
    EXPECT_GE(inotify_add_watch(watcher, directory, IN_OPEN), 0);
    load();
    std::vector<std::string> names;
    alignas(inotify_event) char buffer[1 << 16];
    for (ssize_t length; (length = read(watcher, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            // Opening the watched directory itself gives an event without a name; only entries
            // inside it carry one.
            if (event->len > 0) {
                names.emplace_back(event->name);
            }
            // Events vary in length: len counts the name with its padding, so it leads to the next
            // header.
            at += sizeof(inotify_event) + event->len;
        }
    }
    close(watcher);
    return names;
}

TEST_F(TextureLoading, CausticsOpenFrames8To23OnlyAndEntryNHoldsFrameN)
{
    // Frames 7 and 24 lie next to the real ones as bait.
    writeCausticFiles(firstCausticsFrame - 1, lastCausticsFrame + 1);
    testing::internal::CaptureStderr();
    // The files were written before the watch existed, so their creation adds no names to the
    // list.
    const std::vector<std::string> opened = filesOpenedIn("models/caustics", loadCausticTextures);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    std::vector<std::string> expected;
    for (int frame = firstCausticsFrame; frame <= lastCausticsFrame; ++frame) {
        expected.push_back(causticPath(frame).substr(std::string("models/caustics/").size()));
    }
    // Equality covers order and number too: an opened bait file, a skipped frame or a different
    // order fails.
    EXPECT_EQ(opened, expected);
    for (int frame = firstCausticsFrame; frame <= lastCausticsFrame; ++frame) {
        // The array is indexed by the frame number itself, not by its distance from the first
        // frame.
        expectHoldsPicture(scenery.causticTextures[frame], causticPath(frame), IL_TIF);
        expectParameters(scenery.causticTextures[frame], GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR);
    }
    glDisable(GL_TEXTURE_2D);
}

}  // namespace
