// The text overlay read back as pixels: its lines at their places against the same texts drawn
// where they belong, its size and contrast over any background, and over geometry close to the eye.
#include "render/overlay.h"

#include "app/keytable.h"
#include "core/frame_clock.h"
#include "game/game_state.h"
#include "game/pyramid.h"
#include "game/session.h"
#include "gl/gl_test_window.h"
#include "render/scene.h"
#include "render/stroke_font.h"

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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

bool near(const unsigned char* p, const float colour[3])
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(p[c] - colour[c] * 255.0f) > 8.0f) return false;
    return true;
}
bool isBubbleLine(const unsigned char* p) { return near(p, bubbleLineColour); }
bool isWhite(const unsigned char* p) { return near(p, statusColour); }
bool isLit(const unsigned char* p) { return p[0] > 0 || p[1] > 0 || p[2] > 0; }

// The frame as the driver leaves it for the overlay: depth test on, fog on, textures off, lighting
// on, back faces culled.
void startFrame(float r = 0.0f, float g = 0.0f, float b = 0.0f)
{
    windowExtent.windowWidth = width;
    windowExtent.windowHeight = height;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, static_cast<double>(width) / height, 1.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    applyFog();
    glClearColor(r, g, b, 1.0f);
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

// Runs draw with the overlay's projection current, as drawOverlay has it.
template <typename Draw>
void inOverlayProjection(Draw draw)
{
    glPushMatrix();
    glLoadIdentity();
    beginOverlayProjection();
    draw();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// The overlay as it should look: the bubble line at the bottom right with room for three digits,
// the column from the top left, one line pitch apart in whole pixel rows.
Pixels referenceOverlay(const std::vector<std::string>& columnLines)
{
    startFrame();
    const OverlayTextSize size = overlayTextSizeFor(height);
    char bubbleLine[64];
    std::snprintf(bubbleLine, sizeof bubbleLine, "Bubbles left: %d", game.pyramid.countLiveBubbles());
    inOverlayProjection([&] {
        drawOverlayText(bubbleLine, width - size.margin - overlayTextWidth("Bubbles left: 000", size),
                        height - size.margin - inkBelow(size), bubbleLineColour);
        const float x = size.margin + inkReach(size);
        int baseline = static_cast<int>(size.margin + inkAbove(size));
        for (const std::string& line : columnLines) {
            drawOverlayText(line.c_str(), x, static_cast<float>(baseline), statusColour);
            baseline += static_cast<int>(std::ceil(size.linePitch));
        }
    });
    return readPixels();
}

// The frame's overlay with these toggles on, past the first seconds' controls hint.
Pixels overlayWith(std::initializer_list<int> entries)
{
    game.session.seconds = controlsHintSeconds;
    clearKeyTable();
    for (int entry : entries) toggleSpecialKey(entry);
    startFrame();
    drawOverlay();
    Pixels pixels = readPixels();
    clearKeyTable();
    return pixels;
}

TEST(Overlay, OnlyTheBubbleLineWhileAllTogglesAreOff)
{
    const Pixels pixels = overlayWith({});
    const OverlayTextSize size = overlayTextSizeFor(height);
    const int lineTop = static_cast<int>(height - size.margin - inkBelow(size) - inkAbove(size));
    EXPECT_GT(pixels.count(width / 2, lineTop, width, height, isBubbleLine), 200);
    EXPECT_EQ(pixels.count(0, 0, width, lineTop, isLit), 0);
    EXPECT_EQ(pixels.count(0, 0, width, height, isWhite), 0);
    EXPECT_EQ(pixels.rgb, referenceOverlay({}).rgb);
}

TEST(Overlay, TransparencyOffShowsTheTitleAndItsLine)
{
    const Pixels pixels = overlayWith({transparencyOffEntry});
    const OverlayTextSize size = overlayTextSizeFor(height);
    const int firstBaseline = static_cast<int>(size.margin + inkAbove(size));
    const int pitch = static_cast<int>(std::ceil(size.linePitch));
    // The title's capitals above the first baseline, the line's above the second, nothing beneath.
    EXPECT_GT(pixels.count(0, firstBaseline - pitch / 2, width / 2, firstBaseline, isWhite), 20);
    EXPECT_GT(pixels.count(0, firstBaseline + pitch / 2, width / 2, firstBaseline + pitch, isWhite), 20);
    EXPECT_EQ(pixels.count(0, firstBaseline + 2 * pitch, width / 2, height / 2, isLit), 0);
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
        std::snprintf(overlayState.fpsText, sizeof overlayState.fpsText, "-> FPS:42.00");
        overlayState.fpsLastTime = glutGet(GLUT_ELAPSED_TIME);
        overlayState.fpsFrameCount = 0;
        const Pixels pixels = overlayWith(c.entries);
        EXPECT_EQ(pixels.rgb, referenceOverlay(c.lines).rgb) << c.lines.size() << " lines";
    }
    EXPECT_EQ(overlayState.fpsFrameCount, 1);
}

// A drop with no column below: the cue's line is centred a little below the fish, in its yellow.
TEST(Overlay, TheMissCueIsCentredBelowTheFish)
{
    frameTime.lastFrameTime = 1000.0f;
    showDropMissCue(frameTime.lastFrameTime);
    const Pixels pixels = overlayWith({});
    hideDropMissCue();
    const Pixels reference = referenceOverlay({});
    const OverlayTextSize size = overlayTextSizeFor(height);
    const float cueColour[3] = {1.0f, 0.85f, 0.2f};
    inOverlayProjection([&] {
        drawOverlayText(dropMissText, (width - textWidthUnits(dropMissText) * size.unit) / 2, 0.64f * height, cueColour);
    });
    EXPECT_EQ(pixels.rgb, readPixels().rgb);
    EXPECT_NE(pixels.rgb, reference.rgb);
    const auto isCue = [&](const unsigned char* p) { return near(p, cueColour); };
    EXPECT_GT(pixels.count(width / 4, height / 2, 3 * width / 4, 2 * height / 3, isCue), 200);
}

// Paused, a line low in the middle says so and how to go on: with P, or by giving the game the
// focus back.
TEST(Overlay, ThePauseSaysHowToGoOn)
{
    const OverlayTextSize size = overlayTextSizeFor(height);
    const struct {
        bool byKey, byFocus;
        const char* line;
    } cases[] = {{true, false, pausedByKeyText}, {false, true, pausedByFocusText}, {true, true, pausedByKeyText}};
    for (const auto& c : cases) {
        setPausedByKey(c.byKey, 0.0f);
        setPausedByFocus(c.byFocus, 0.0f);
        const Pixels pixels = overlayWith({});
        setPausedByKey(false, 0.0f);
        setPausedByFocus(false, 0.0f);
        referenceOverlay({});
        inOverlayProjection([&] {
            drawOverlayText(c.line, (width - textWidthUnits(c.line) * size.unit) / 2, 0.82f * height, messageColour);
        });
        EXPECT_EQ(pixels.rgb, readPixels().rgb) << c.line;
        const auto isMessage = [](const unsigned char* p) { return near(p, messageColour); };
        EXPECT_GT(pixels.count(width / 4, height * 3 / 4, 3 * width / 4, height * 5 / 6, isMessage), 200) << c.line;
    }
}

// Centred lines, the last one's baseline at 82 % of the height, one pitch apart.
void drawMessageLines(const std::vector<std::string>& lines)
{
    const OverlayTextSize size = overlayTextSizeFor(height);
    float baseline = 0.82f * height - size.linePitch * static_cast<float>(lines.size() - 1);
    inOverlayProjection([&] {
        for (const std::string& line : lines) {
            drawOverlayText(line.c_str(), (width - textWidthUnits(line.c_str()) * size.unit) / 2, baseline,
                            messageColour);
            baseline += size.linePitch;
        }
    });
}

// In a game's first seconds a line at the bottom left says where the controls are; then it goes.
TEST(Overlay, TheFirstSecondsSayWhereTheControlsAre)
{
    const OverlayTextSize size = overlayTextSizeFor(height);
    for (const float seconds : {0.0f, controlsHintSeconds - 0.1f}) {
        startFrame();
        game.session.seconds = seconds;
        drawOverlay();
        const Pixels pixels = readPixels();
        referenceOverlay({});
        inOverlayProjection([&] {
            drawOverlayText(controlsHint, size.margin + inkReach(size),
                            height - size.margin - inkBelow(size), statusColour);
        });
        EXPECT_EQ(pixels.rgb, readPixels().rgb) << seconds;
        EXPECT_GT(pixels.count(0, height * 9 / 10, width / 2, height, isWhite), 200) << seconds;
    }
    EXPECT_EQ(overlayWith({}).count(0, 0, width, height, isWhite), 0);
}

// Once the end sequence has freed the fish: the win, the drops and the time, and how to play again.
TEST(Overlay, TheWinSaysWhatWasDoneAndHowToPlayAgain)
{
    const Pyramid saved = game.pyramid;
    game.pyramid.clearPyramid();
    while (!game.pyramid.fishFreed()) game.pyramid.advanceEndSequence();
    game.session.drops = 17;
    game.session.playSeconds = 83.5f;
    const Pixels pixels = overlayWith({});
    referenceOverlay({});  // "Bubbles left: 0"
    // Under the default rules the win also says how to start a shorter game.
    drawMessageLines({"You freed the fish!", "17 drops in 1:23", "Press Enter or R to play again",
                      shorterGameHint[0], shorterGameHint[1]});
    EXPECT_EQ(pixels.rgb, readPixels().rgb);
    game.pyramid = saved;
    game.session = GameSession{};
    const auto isMessage = [](const unsigned char* p) { return near(p, messageColour); };
    EXPECT_GT(pixels.count(width / 4, height / 2, 3 * width / 4, height * 5 / 6, isMessage), 600);
}

// Enter during a game: the question, how to make the next one shorter, above the pause's line.
TEST(Overlay, TheQuestionStandsAboveThePause)
{
    game.gameCourse.askingNewGame = true;
    setPausedByKey(true, 0.0f);
    const Pixels pixels = overlayWith({});
    game.gameCourse.askingNewGame = false;
    setPausedByKey(false, 0.0f);
    referenceOverlay({});
    drawMessageLines({newGameQuestion, shorterGameHint[0], shorterGameHint[1], pausedByKeyText});
    EXPECT_EQ(pixels.rgb, readPixels().rgb);
}

// F1: the picture dimmed, the other lines gone, the title and every input of the README's table
// down the left in the message colour, every line within the window.
TEST(Overlay, TheControlsScreenListsEveryInputOverTheDimmedPicture)
{
    startFrame(1.0f, 1.0f, 1.0f);
    game.session.seconds = 0.0f;
    game.gameCourse.showControls = true;
    drawOverlay();
    const Pixels pixels = readPixels();
    game.gameCourse.showControls = false;
    game.session = GameSession{};
    const unsigned char* corner = pixels.at(width - 1, height - 1);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(corner[c], 102, 2) << "the white picture dimmed to 40 %";
    EXPECT_EQ(pixels.count(0, 0, width, height, isBubbleLine), 0);
    // Rows holding the message colour come in one band per input, and one for the title.
    const auto isMessage = [](const unsigned char* p) { return near(p, messageColour); };
    int bands = 0, firstRow = -1, lastRow = -1;
    bool inBand = false;
    for (int y = 0; y < height; ++y) {
        const bool any = pixels.count(0, y, width / 4, y + 1, isMessage) > 0;
        if (any && !inBand) ++bands;
        if (any && firstRow < 0) firstRow = y;
        if (any) lastRow = y;
        inBand = any;
    }
    EXPECT_EQ(bands, controlLineCount + 1);
    EXPECT_GT(firstRow, 0);
    EXPECT_LT(lastRow, height - 1);
    EXPECT_GT(pixels.count(width / 4, 0, width, height, isWhite), 2000) << "the effects, in white";
}

TEST(Overlay, LeavesMatricesAndStateAsFoundAndLightingOn)
{
    startFrame();
    glDisable(GL_LIGHTING);
    glPolygonMode(GL_FRONT, GL_LINE);
    glPolygonMode(GL_BACK, GL_LINE);
    GLint projectionDepth = 0;
    GLint modelviewDepth = 0;
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projectionDepth);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelviewDepth);
    GLfloat projectionBefore[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projectionBefore);
    drawOverlay();

    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    GLint polygonModes[2] = {};
    glGetIntegerv(GL_POLYGON_MODE, polygonModes);
    EXPECT_EQ(polygonModes[0], GL_LINE);
    EXPECT_EQ(polygonModes[1], GL_LINE);
    glPolygonMode(GL_FRONT, GL_FILL);
    glPolygonMode(GL_BACK, GL_FILL);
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

// Inside the pyramid every pixel holds a bubble closer to the eye than the overlay's own depth
// (0.5 in its projection, about two units away in the scene's): depth-tested, no text would show.
TEST(Overlay, ShowsOverGeometryRightInFrontOfTheEye)
{
    startFrame();
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glColor3f(0.5f, 0.5f, 0.5f);
    glBegin(GL_QUADS);
    glVertex3f(-10.0f, -10.0f, -1.1f);
    glVertex3f(10.0f, -10.0f, -1.1f);
    glVertex3f(10.0f, 10.0f, -1.1f);
    glVertex3f(-10.0f, 10.0f, -1.1f);
    glEnd();
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    drawOverlay();
    const Pixels pixels = readPixels();
    EXPECT_GT(pixels.count(width / 2, height / 2, width, height, isBubbleLine), 200);
}

double linear(double channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(const unsigned char* p)
{
    return 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]);
}
double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// Each text colour over dark, light and the game's own colours: the fill's strokes are at least
// 2.5 % of the window high, and every pixel around them, outline or background, stands out from
// the fill by at least 4.5 : 1.
TEST(OverlayText, ReadsOverAnyBackgroundAtAFortiethOfTheHeight)
{
    const float backgrounds[][3] = {
        {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, {0.1f, 0.55f, 0.6f},  // black, white, the water
        {0.8f, 0.75f, 0.6f}, {0.5f, 0.5f, 0.5f}, {1.0f, 1.0f, 0.3f},  // sand, grey, a bright yellow
        {0.35f, 0.75f, 1.0f},                                         // the bubble line's own colour
    };
    const float* fills[] = {bubbleLineColour, statusColour};
    const int baseline = height / 2;
    for (const float* fill : fills) {
        const unsigned char fillBytes[3] = {static_cast<unsigned char>(std::lround(fill[0] * 255.0f)),
                                            static_cast<unsigned char>(std::lround(fill[1] * 255.0f)),
                                            static_cast<unsigned char>(std::lround(fill[2] * 255.0f))};
        for (const float* background : backgrounds) {
            startFrame(background[0], background[1], background[2]);
            const Pixels behind = readPixels();
            inOverlayProjection([&] { drawOverlayText("Bubbles left: 385", 40.0f, baseline, fill); });
            const Pixels pixels = readPixels();
            // The fill: pixels of its colour within the box of what the drawing changed (over a
            // background of the same colour the fill is told apart by its outline alone).
            int boxLeft = width, boxRight = -1, boxTop = height, boxBottom = -1;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    if (std::equal(pixels.at(x, y), pixels.at(x, y) + 3, behind.at(x, y))) continue;
                    boxLeft = std::min(boxLeft, x);
                    boxRight = std::max(boxRight, x);
                    boxTop = std::min(boxTop, y);
                    boxBottom = std::max(boxBottom, y);
                }
            }
            const auto insideBox = [&](int x, int y) {
                return x > boxLeft && x < boxRight && y > boxTop && y < boxBottom;
            };
            const auto isFill = [&](int x, int y) { return insideBox(x, y) && near(pixels.at(x, y), fill); };
            int top = height, bottom = -1, fillPixels = 0;
            double lowestContrast = 21.0;
            for (int y = 1; y < height - 1; ++y) {
                for (int x = 1; x < width - 1; ++x) {
                    if (!isFill(x, y)) continue;
                    ++fillPixels;
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            if (insideBox(x + dx, y + dy) && !isFill(x + dx, y + dy))
                                lowestContrast = std::min(lowestContrast, contrast(luminance(fillBytes),
                                                                                   luminance(pixels.at(x + dx, y + dy))));
                }
            }
            const std::string what = "fill " + std::to_string(fill[0]) + " " + std::to_string(fill[1]) + " over " +
                                     std::to_string(background[0]) + " " + std::to_string(background[1]);
            EXPECT_GT(fillPixels, 200) << what;
            EXPECT_GE(bottom - top + 1, 0.025 * height) << what;
            EXPECT_GE(lowestContrast, 4.5) << what;
        }
    }
}
}  // namespace
