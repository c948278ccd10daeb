// The text overlay: bubbles left at the bottom right, the status column at the top left, the
// win, the new-game question and the pause low in the middle, the controls hint at the bottom left,
// the controls screen over it all.
#include "render/overlay.h"

#include "core/frame_clock.h"
#include "core/settings.h"
#include "game/pyramid.h"
#include "game/session.h"
#include "render/selection.h"
#include "render/stroke_font.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace {
// The lowest message's baseline, as a share of the height: below the middle of the view, where the
// pyramid and the fish are, and above the bottom line.
constexpr float messageBaselineShare = 0.82f;
constexpr float controlsScreenAlpha = 0.6f;
// The miss cue's baseline as a share of the height, a little below the fish in the middle.
constexpr float dropMissBaselineShare = 0.64f;

// Texts of one frame, drawn together: every outline first, then every fill, so no line's outline
// covers the strokes of a line next to it.
struct TextBatch {
    struct Run {
        std::size_t first, count;  // fill triangles' corners
        const float* colour;
    };
    std::vector<float> outlines;
    std::vector<float> fills;
    std::vector<Run> runs;
};

OverlayTextSize currentSize() { return overlayTextSizeFor(windowHeight); }

// The pen position that centres the text's strokes across the window.
float centredX(const char* text, const OverlayTextSize& size)
{
    return (static_cast<float>(windowWidth) - textWidthUnits(text) * size.unit) / 2;
}

void addText(TextBatch& batch, const char* text, float x, float baselineY, const float colour[3],
             const OverlayTextSize& size)
{
    // The line's raster position counts in a pick as GL's selection counts it; set in every frame,
    // a pick leaves GL as a drawn frame does.
    setRasterPosition(x, baselineY);
    if (pickFrame) return;
    appendTextTriangles(batch.outlines, text, x, baselineY, size.unit, inkReach(size));
    const std::size_t first = batch.fills.size() / 2;
    appendTextTriangles(batch.fills, text, x, baselineY, size.unit, size.strokeWidth / 2);
    batch.runs.push_back({first, batch.fills.size() / 2 - first, colour});
}

void sendTriangles(const std::vector<float>& corners, std::size_t first, std::size_t count)
{
    if (count == 0) return;
    glVertexPointer(2, GL_FLOAT, 0, corners.data());
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
}

// Flat colour in window pixels whatever the frame left on: no depth test (the scene's depths say
// nothing about the overlay), no fog, lighting, texture, culling of the flipped projection's
// faces, or outline mode of the wireframe toggle.
void beginFlatDrawing()
{
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
    for (GLenum capability : {GL_DEPTH_TEST, GL_FOG, GL_LIGHTING, GL_TEXTURE_2D, GL_CULL_FACE, GL_BLEND,
                              GL_STENCIL_TEST, GL_SCISSOR_TEST, GL_ALPHA_TEST})
        glDisable(capability);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
}

void endFlatDrawing()
{
    glPopClientAttrib();
    glPopAttrib();
}

void drawBatch(const TextBatch& batch)
{
    if (batch.runs.empty()) return;
    beginFlatDrawing();
    glColor3fv(outlineColour);
    sendTriangles(batch.outlines, 0, batch.outlines.size() / 2);
    for (const TextBatch::Run& run : batch.runs) {
        glColor3fv(run.colour);
        sendTriangles(batch.fills, run.first, run.count);
    }
    endFlatDrawing();
}

void addBubbleLine(TextBatch& batch, const OverlayTextSize& size)
{
    formatBubblesText(pyramid.countLiveBubbles());
    // Anchored for three digits, so the line keeps its place as the count shrinks.
    const float x = static_cast<float>(windowWidth) - size.margin - overlayTextWidth("Bubbles left: 000", size);
    addText(batch, bubblesText, x, static_cast<float>(windowHeight) - size.margin - inkBelow(size), bubbleLineColour,
            size);
}

void addColumnLine(TextBatch& batch, const char* text, const OverlayTextSize& size)
{
    addText(batch, text, size.margin + inkReach(size), static_cast<float>(overlayLineY),
            statusColour, size);
    overlayLineY += static_cast<int>(size.linePitch);
}

void addStatusColumn(TextBatch& batch, const OverlayTextSize& size)
{
    if (!settings.showFrameRate && !settings.wireframe && !settings.frustumCulling && !settings.transparencyOff)
        return;
    overlayLineY = static_cast<int>(size.margin + inkAbove(size));
    addColumnLine(batch, "Reefward", size);
    if (settings.showFrameRate) {
        countFrameForRate(glutGet(GLUT_ELAPSED_TIME));
        addColumnLine(batch, fpsText, size);
    }
    if (settings.wireframe) addColumnLine(batch, "-> WireFrame an", size);
    if (settings.frustumCulling) addColumnLine(batch, "-> View Frustum Culling an", size);
    if (settings.transparencyOff) addColumnLine(batch, "-> Transparenz aus", size);
}

// Centred just below the fish, where the player looks.
void addDropMissCue(TextBatch& batch, const OverlayTextSize& size)
{
    if (!dropMissCueShown(lastFrameTime)) return;
    static const float cueColour[3] = {1.0f, 0.85f, 0.2f};
    addText(batch, dropMissText, centredX(dropMissText, size),
            static_cast<float>(windowHeight) * dropMissBaselineShare, cueColour, size);
}

// The win, the question and the pause, centred one above the other, the last one lowest.
void addMessages(TextBatch& batch, const OverlayTextSize& size)
{
    std::vector<std::string> lines;
    if (gameWon()) {
        char win[winLineCount][winLineSize];
        formatWinLines(session, win);
        lines.insert(lines.end(), std::begin(win), std::end(win));
    }
    if (askingNewGame) lines.emplace_back(newGameQuestion);
    if (pausedByKey)
        lines.emplace_back(pausedByKeyText);
    else if (pausedByFocus)
        lines.emplace_back(pausedByFocusText);
    float baseline = messageBaselineShare * static_cast<float>(windowHeight) -
                     size.linePitch * static_cast<float>(lines.empty() ? 0 : lines.size() - 1);
    for (const std::string& line : lines) {
        addText(batch, line.c_str(), centredX(line.c_str(), size), baseline, messageColour, size);
        baseline += size.linePitch;
    }
}

void addControlsHint(TextBatch& batch, const OverlayTextSize& size)
{
    if (session.seconds >= controlsHintSeconds) return;
    addText(batch, controlsHint, size.margin + inkReach(size),
            static_cast<float>(windowHeight) - size.margin - inkBelow(size), statusColour, size);
}

void darkenScreen()
{
    if (pickFrame) return;
    beginFlatDrawing();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, controlsScreenAlpha);
    glRectf(0.0f, 0.0f, static_cast<float>(windowWidth), static_cast<float>(windowHeight));
    endFlatDrawing();
}

// The README's table, laid out to fit the window: again only when the window or the text scale changed.
void addControls(TextBatch& batch)
{
    static ControlsScreen screen;
    static int laidOutWidth = -1;
    static int laidOutHeight = -1;
    static float laidOutScale = 0.0f;
    if (windowWidth != laidOutWidth || windowHeight != laidOutHeight || settings.textScale != laidOutScale) {
        screen = layOutControls(windowWidth, windowHeight);
        laidOutWidth = windowWidth;
        laidOutHeight = windowHeight;
        laidOutScale = settings.textScale;
    }
    for (const PlacedText& placed : screen.texts)
        addText(batch, placed.text.c_str(), placed.x, placed.baselineY, placed.heading ? messageColour : statusColour,
                screen.size);
}
}  // namespace

void beginOverlayProjection()
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0.0, windowWidth, 0.0, windowHeight);
    // Flip y so raster positions count pixels down from the top edge.
    glScalef(1.0f, -1.0f, 1.0f);
    glTranslatef(0.0f, static_cast<float>(-windowHeight), 0.0f);
    glMatrixMode(GL_MODELVIEW);
}

void drawOverlayText(const char* text, float x, float baselineY, const float colour[3])
{
    TextBatch batch;
    addText(batch, text, x, baselineY, colour, currentSize());
    drawBatch(batch);
}

void drawOverlay()
{
    glDisable(GL_LIGHTING);
    glPushMatrix();
    glLoadIdentity();
    beginOverlayProjection();

    const OverlayTextSize size = currentSize();
    TextBatch batch;
    if (showControls) {
        // The controls alone over the dimmed picture: the other lines would run into the table.
        darkenScreen();
        addControls(batch);
    } else {
        addBubbleLine(batch, size);
        addStatusColumn(batch, size);
        addControlsHint(batch, size);
        addDropMissCue(batch, size);
        addMessages(batch, size);
    }
    drawBatch(batch);

    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_LIGHTING);
}
