// Drawing the reticle, and while a click would take, the rings on it and around the free bubble.
#include "render/take_sight.h"

#include "core/frame_clock.h"
#include "game/carry_bubble.h"
#include "game/game_state.h"
#include "render/drawing_state.h"
#include "render/overlay.h"
#include "render/selection.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace {
constexpr float outlineGrow = 1.5f;
constexpr float ringWidth = 2.0f * outlineGrow + 1.0f;

// The free bubble's middle (pixels down from the top) and radius on the screen, from the view the
// picture was drawn with.
bool bubbleOnScreen(float& x, float& y, float& radius)
{
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble cx, cy, cz, ex, ey, ez;
    if (gluProject(game.carryBubble.x, game.carryBubble.y, game.carryBubble.z, modelview, projection, viewport, &cx, &cy, &cz) !=
            GL_TRUE ||
        cz <= 0.0 || cz >= 1.0)
        return false;
    // A point one radius off along the view's right: the first row of the view matrix.
    const double r = game.carryBubble.radius;
    if (gluProject(game.carryBubble.x + r * modelview[0], game.carryBubble.y + r * modelview[4], game.carryBubble.z + r * modelview[8],
                   modelview, projection, viewport, &ex, &ey, &ez) != GL_TRUE)
        return false;
    x = static_cast<float>(cx);
    y = static_cast<float>(windowExtent.windowHeight - cy);
    radius = static_cast<float>(std::sqrt((ex - cx) * (ex - cx) + (ey - cy) * (ey - cy)));
    return true;
}

// A ring on its dark outline.
void drawRing(float x, float y, float radius)
{
    drawFlatTriangles(ringTriangles(x, y, radius, ringWidth + 2.0f * outlineGrow), outlineColour);
    drawFlatTriangles(ringTriangles(x, y, radius, ringWidth), takeColour);
}
}  // namespace

void drawTakeSight()
{
    if (framePicks() || windowExtent.windowHeight <= 0) return;
    float bubbleX = 0.0f, bubbleY = 0.0f, bubbleRadius = 0.0f;
    const bool ringTheBubble = frameMarks.clickWouldTake && bubbleOnScreen(bubbleX, bubbleY, bubbleRadius);
    glPushMatrix();
    glLoadIdentity();
    beginOverlayProjection();
    if (frameMarks.clickWouldTake) {
        drawRing(static_cast<float>(windowExtent.windowWidth / 2), static_cast<float>(windowExtent.windowHeight / 2),
                 reticleRingRadius(windowExtent.windowHeight));
        if (ringTheBubble) drawRing(bubbleX, bubbleY, bubbleRadius + 2.0f * ringWidth);
    }
    drawFlatTriangles(reticleTicks(windowExtent.windowWidth, windowExtent.windowHeight, outlineGrow), outlineColour);
    drawFlatTriangles(reticleTicks(windowExtent.windowWidth, windowExtent.windowHeight, 0.0f), frameMarks.clickWouldTake ? takeColour : reticleColour);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
