// The text overlay drawn: this frame's lines where the layout puts them (render/overlay.cpp), the
// controls screen over it all.
#include "render/overlay.h"

#include "core/frame_clock.h"
#include "core/settings.h"
#include "game/game_state.h"
#include "game/pyramid.h"
#include "game/session.h"
#include "render/drawing_state.h"
#include "render/options_view.h"
#include "render/overlay_note.h"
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
constexpr float controlsScreenAlpha = 0.6f;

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

void addText(TextBatch& batch, const char* text, float x, float baselineY, const float colour[3],
             const OverlayTextSize& size)
{
    // The line's raster position counts in a pick as GL's selection counts it; set in every frame,
    // a pick leaves GL as a drawn frame does.
    setRasterPosition(x, baselineY);
    if (frameMarks.pickFrame) return;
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

// Rules as short as the hint's, or shorter: no need to offer them.
bool shortRules(const GameRules& rules)
{
    return rules.bubbleColours <= 4 && rules.newBubbleColour == NewBubbleColour::onPyramid;
}

// What this frame shows: the game's state, the toggles and the timed lines.
OverlayContent currentContent()
{
    OverlayContent content;
    formatBubblesText(game.pyramid.countLiveBubbles());
    content.bubbleLine = overlayState.bubblesText;
    if (settings.showFrameRate || settings.wireframe || settings.frustumCulling || settings.transparencyOff) {
        content.statusLines.emplace_back("Reefward");
        if (settings.showFrameRate) {
            countFrameForRate(glutGet(GLUT_ELAPSED_TIME));
            content.statusLines.emplace_back(overlayState.fpsText);
        }
        if (settings.wireframe) content.statusLines.emplace_back("-> WireFrame an");
        if (settings.frustumCulling) content.statusLines.emplace_back("-> View Frustum Culling an");
        if (settings.transparencyOff) content.statusLines.emplace_back("-> Transparenz aus");
    }
    content.hint = game.session.seconds < controlsHintSeconds;
    content.dropMissCue = dropMissCueShown(frameTime.lastFrameTime);
    content.missCueText = missCueText();
    if (gameWon()) {
        char win[winLineCount][winLineSize];
        formatWinLines(game.session, win);
        content.messages.insert(content.messages.end(), std::begin(win), std::end(win));
        content.messages.insert(content.messages.end(), game.gameCourse.winNotes.begin(), game.gameCourse.winNotes.end());
        if (!shortRules(game.pyramid.rules))
            content.messages.insert(content.messages.end(), std::begin(shorterGameHint), std::end(shorterGameHint));
    }
    if (!game.gameCourse.keptGameNote.empty()) content.messages.push_back(game.gameCourse.keptGameNote);
    if (game.gameCourse.askingNewGame) {
        content.messages.emplace_back(newGameQuestion);
        content.messages.insert(content.messages.end(), std::begin(shorterGameHint), std::end(shorterGameHint));
    }
    if (frameTime.pausedByKey)
        content.messages.emplace_back(pausedByKeyText);
    else if (frameTime.pausedByFocus)
        content.messages.emplace_back(pausedByFocusText);
    const std::string note = frameMarks.drawingScreenshotFrame ? "" : overlayNoteAt(static_cast<float>(glutGet(GLUT_ELAPSED_TIME)));
    if (!note.empty()) content.messages.push_back(note);
    return content;
}

void darkenScreen()
{
    if (frameMarks.pickFrame) return;
    beginFlatDrawing();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, controlsScreenAlpha);
    glRectf(0.0f, 0.0f, static_cast<float>(windowExtent.windowWidth), static_cast<float>(windowExtent.windowHeight));
    endFlatDrawing();
}

// The README's table, laid out to fit the window: again only when the window or the text scale changed.
void addControls(TextBatch& batch)
{
    static ControlsScreen screen;
    static int laidOutWidth = -1;
    static int laidOutHeight = -1;
    static float laidOutScale = 0.0f;
    if (windowExtent.windowWidth != laidOutWidth || windowExtent.windowHeight != laidOutHeight || settings.textScale != laidOutScale) {
        screen = layOutControls(windowExtent.windowWidth, windowExtent.windowHeight);
        laidOutWidth = windowExtent.windowWidth;
        laidOutHeight = windowExtent.windowHeight;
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
    gluOrtho2D(0.0, windowExtent.windowWidth, 0.0, windowExtent.windowHeight);
    // Flip y so raster positions count pixels down from the top edge.
    glScalef(1.0f, -1.0f, 1.0f);
    glTranslatef(0.0f, static_cast<float>(-windowExtent.windowHeight), 0.0f);
    glMatrixMode(GL_MODELVIEW);
}

void drawFlatTriangles(const std::vector<float>& corners, const float colour[3])
{
    beginFlatDrawing();
    glColor3fv(colour);
    sendTriangles(corners, 0, corners.size() / 2);
    endFlatDrawing();
}

void drawOverlayText(const char* text, float x, float baselineY, const float colour[3])
{
    TextBatch batch;
    addText(batch, text, x, baselineY, colour, overlayTextSizeFor(windowExtent.windowHeight));
    drawBatch(batch);
}

void drawOverlay()
{
    glDisable(GL_LIGHTING);
    glPushMatrix();
    glLoadIdentity();
    beginOverlayProjection();

    TextBatch batch;
    if (optionsView.open && !frameMarks.drawingScreenshotFrame) {
        // The options alone over the dimmed picture, as the controls.
        darkenScreen();
        const OverlayLayout layout = layOutOptions(windowExtent.windowWidth, windowExtent.windowHeight, optionsView.screen);
        for (const OverlayLine& line : layout.lines)
            addText(batch, line.text.c_str(), line.x, line.baselineY, line.colour, layout.size);
    } else if (game.gameCourse.showControls && !frameMarks.drawingScreenshotFrame) {
        // The controls alone over the dimmed picture: the other lines would run into the table.
        darkenScreen();
        addControls(batch);
    } else {
        const OverlayLayout layout = layOutOverlay(windowExtent.windowWidth, windowExtent.windowHeight, currentContent());
        for (const OverlayLine& line : layout.lines)
            addText(batch, line.text.c_str(), line.x, line.baselineY, line.colour, layout.size);
    }
    drawBatch(batch);

    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_LIGHTING);
}
