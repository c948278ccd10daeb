// The text overlay: bubbles left at the bottom right, the status column at the top left.
#include "render/overlay.h"

#include "core/frame_clock.h"
#include "core/settings.h"
#include "game/pyramid.h"
#include "render/selection.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

namespace {
constexpr int columnX = 20;
constexpr int columnLineHeight = 15;

void drawText(const char* text, void* font)
{
    if (pickFrame) {
        // Nothing is drawn in a pick; the raster position still moves on as the characters would move it.
        glBitmap(0, 0, 0.0f, 0.0f, static_cast<float>(glutBitmapLength(font, reinterpret_cast<const unsigned char*>(text))),
                 0.0f, nullptr);
        return;
    }
    for (const char* c = text; *c != '\0'; ++c) glutBitmapCharacter(font, static_cast<unsigned char>(*c));
}

void drawColumnLine(const char* text)
{
    setRasterPosition(static_cast<float>(columnX), static_cast<float>(overlayLineY));
    drawText(text, GLUT_BITMAP_8_BY_13);
    overlayLineY += columnLineHeight;
}

void drawStatusColumn()
{
    if (!settings.showFrameRate && !settings.wireframe && !settings.frustumCulling &&
        !settings.transparencyOff)
        return;
    overlayLineY = columnLineHeight;
    glColor3f(1.0f, 1.0f, 1.0f);
    drawColumnLine("Reefward");
    if (settings.showFrameRate) {
        countFrameForRate(glutGet(GLUT_ELAPSED_TIME));
        drawColumnLine(fpsText);
    }
    if (settings.wireframe) drawColumnLine("-> WireFrame an");
    if (settings.frustumCulling) drawColumnLine("-> View Frustum Culling an");
    if (settings.transparencyOff) drawColumnLine("-> Transparenz aus");
}
// Centred just below the fish, where the player looks.
void drawDropMissCue()
{
    if (!dropMissCueShown(lastFrameTime)) return;
    const int width = glutBitmapLength(GLUT_BITMAP_HELVETICA_18, reinterpret_cast<const unsigned char*>(dropMissText));
    glColor3f(1.0f, 0.85f, 0.2f);
    setRasterPosition(static_cast<float>((windowWidth - width) / 2), static_cast<float>(windowHeight / 2 + 100));
    drawText(dropMissText, GLUT_BITMAP_HELVETICA_18);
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

void drawOverlay()
{
    glDisable(GL_LIGHTING);
    glColor3f(0.0f, 0.4f, 1.0f);
    glPushMatrix();
    glLoadIdentity();
    beginOverlayProjection();

    formatBubblesText(pyramid.countLiveBubbles());
    setRasterPosition(static_cast<float>(windowWidth - 160), static_cast<float>(windowHeight - 25));
    drawText(bubblesText, GLUT_BITMAP_HELVETICA_18);
    drawStatusColumn();
    drawDropMissCue();

    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_LIGHTING);
}
