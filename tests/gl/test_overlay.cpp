// The text overlay read back as pixels, compared with the same texts drawn at the expected places.
#include "render/overlay.h"

#include "app/keytable.h"
#include "core/frame_clock.h"
#include "game/pyramid.h"
#include "gl/gl_test_window.h"
#include "render/scene.h"

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {
constexpr int width = testWindowWidth;
constexpr int height = testWindowHeight;

struct Pixels {
    std::vector<unsigned char> rgb;  // bottom row first

    // (x, y) with y counted down from the top edge, as the overlay places its texts.
    const unsigned char* at(int x, int yFromTop) const { return &rgb[3 * ((height - 1 - yFromTop) * width + x)]; }
    // Counts pixels in the rectangle whose colour satisfies the test.
    template <typename Test>
    int count(int x0, int y0FromTop, int x1, int y1FromTop, Test test) const
    {
        int n = 0;
        for (int y = y0FromTop; y < y1FromTop; ++y)
            for (int x = x0; x < x1; ++x) n += test(at(x, y)) ? 1 : 0;
        return n;
    }
};

bool isBlue(const unsigned char* p) { return p[0] < 20 && p[1] > 90 && p[1] < 115 && p[2] > 240; }
bool isWhite(const unsigned char* p) { return p[0] > 240 && p[1] > 240 && p[2] > 240; }
bool isLit(const unsigned char* p) { return p[0] > 0 || p[1] > 0 || p[2] > 0; }

// The frame as the driver leaves it for the overlay: depth test on, fog on, textures off, lighting on.
void startFrame()
{
    windowWidth = width;
    windowHeight = height;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, static_cast<double>(width) / height, 1.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    applyFog();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

Pixels readPixels()
{
    Pixels pixels;
    pixels.rgb.resize(3 * width * height);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.rgb.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return pixels;
}

// Draws text with its baseline at x pixels from the left and y pixels down from the top.
void drawReferenceText(const std::string& text, int x, int yFromTop, void* font, const float colour[3])
{
    glColor3fv(colour);
    glRasterPos2i(x, height - yFromTop);
    for (char c : text) glutBitmapCharacter(font, static_cast<unsigned char>(c));
}

// The overlay as it should look, drawn in a plain bottom-up pixel projection.
Pixels referenceOverlay(const std::vector<std::string>& columnLines)
{
    startFrame();
    glDisable(GL_LIGHTING);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0.0, width, 0.0, height);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const float blue[3] = {0.0f, 0.4f, 1.0f};
    const float white[3] = {1.0f, 1.0f, 1.0f};
    char bubbleLine[64];
    std::snprintf(bubbleLine, sizeof bubbleLine, "Bubbles left: %d", pyramid.countLiveBubbles());
    drawReferenceText(bubbleLine, width - 160, height - 25, GLUT_BITMAP_HELVETICA_18, blue);
    int y = 15;
    for (const std::string& line : columnLines) {
        drawReferenceText(line, 20, y, GLUT_BITMAP_8_BY_13, white);
        y += 15;
    }
    glEnable(GL_LIGHTING);
    return readPixels();
}

Pixels overlayWith(std::initializer_list<int> entries)
{
    clearKeyTable();
    for (int entry : entries) toggleSpecialKey(entry);
    startFrame();
    drawOverlay();
    Pixels pixels = readPixels();
    clearKeyTable();
    return pixels;
}

TEST(Overlay, OnlyTheBlueBubbleLineWhileAllTogglesAreOff)
{
    const Pixels pixels = overlayWith({});
    // Helvetica 18 from 160 pixels left of the right edge, baseline 25 above the bottom edge.
    EXPECT_GT(pixels.count(width - 160, height - 45, width, height - 20, isBlue), 50);
    EXPECT_EQ(pixels.count(0, 0, width, height - 45, isLit), 0);
    EXPECT_EQ(pixels.count(0, 0, width, height, isWhite), 0);
    EXPECT_EQ(pixels.rgb, referenceOverlay({}).rgb);
}

TEST(Overlay, TransparencyOffShowsTheTitleAndItsLine)
{
    const Pixels pixels = overlayWith({transparencyOffEntry});
    // Title on the row ending at 15, the line on the row ending at 30, nothing beneath.
    EXPECT_GT(pixels.count(20, 2, 20 + 8 * 8, 16, isWhite), 20);
    EXPECT_GT(pixels.count(20, 17, 20 + 8 * 18, 31, isWhite), 20);
    EXPECT_EQ(pixels.count(0, 32, width / 2, height - 50, isLit), 0);
    EXPECT_EQ(pixels.rgb, referenceOverlay({"Reefward", "-> Transparenz aus"}).rgb);
}

TEST(Overlay, ActiveTogglesArePackedInOrder)
{
    struct Case {
        std::initializer_list<int> entries;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {{wireframeEntry, cullingEntry}, {"Reefward", "-> WireFrame an", "-> View Frustum Culling an"}},
        {{cullingEntry}, {"Reefward", "-> View Frustum Culling an"}},
        {{frameRateEntry, wireframeEntry, cullingEntry, transparencyOffEntry},
         {"Reefward", "-> FPS:42.00", "-> WireFrame an", "-> View Frustum Culling an", "-> Transparenz aus"}},
    };
    for (const Case& c : cases) {
        // A rate measured just now: this frame counts but does not replace it.
        std::snprintf(fpsText, sizeof fpsText, "-> FPS:42.00");
        fpsLastTime = glutGet(GLUT_ELAPSED_TIME);
        fpsFrameCount = 0;
        const Pixels pixels = overlayWith(c.entries);
        EXPECT_EQ(pixels.rgb, referenceOverlay(c.lines).rgb) << c.lines.size() << " lines";
    }
    EXPECT_EQ(fpsFrameCount, 1);
}

TEST(Overlay, LeavesMatricesAsFoundAndLightingOn)
{
    startFrame();
    glDisable(GL_LIGHTING);
    GLint projectionDepth = 0;
    GLint modelviewDepth = 0;
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projectionDepth);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelviewDepth);
    GLfloat projectionBefore[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projectionBefore);
    drawOverlay();

    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    GLint depth = 0;
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, projectionDepth);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, modelviewDepth);
    GLfloat projectionAfter[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projectionAfter);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(projectionAfter[i], projectionBefore[i]) << i;
}

TEST(Overlay, ProjectionCountsRowsDownFromTheTop)
{
    startFrame();
    glPushMatrix();
    glLoadIdentity();
    beginOverlayProjection();
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    glRasterPos2f(100.0f, 50.0f);
    GLfloat raster[4] = {};
    glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
    EXPECT_FLOAT_EQ(raster[0], 100.0f);
    EXPECT_FLOAT_EQ(raster[1], static_cast<float>(height - 50));
    EXPECT_FLOAT_EQ(raster[2], 0.5f);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
}  // namespace
