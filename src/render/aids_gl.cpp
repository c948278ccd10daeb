// Drawing the aids through the one geometry path: the landing ghost with the bubbles it would clear,
// the bursts of vanished groups, and the marker pointing to the free bubble.
#include "render/aids.h"

#include "core/frame_clock.h"
#include "core/settings.h"
#include "game/bubble.h"
#include "game/burst.h"
#include "game/carry_bubble.h"
#include "game/game_state.h"
#include "game/landing.h"
#include "game/pyramid.h"
#include "render/bubble_draw.h"
#include "render/geometry.h"
#include "render/selection.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {
constexpr float ghostAlpha = 0.6f;
constexpr float ghostBehindAlpha = 0.25f;  // the part of the ghost that something stands in front of
constexpr float ghostGlow = 0.35f;         // emission as a share of the colour, so the ghost reads in the fog
constexpr float plumbLineAlpha = 0.7f;
constexpr float plumbLineHalfWidth = 0.02f;
constexpr float cageRadius = 0.56f;        // just around a bubble that would go
constexpr float cageLineWidth = 2.0f;
constexpr float dropletRadius = 0.12f;
constexpr int dropletSlices = 6;
constexpr int dropletStacks = 4;
constexpr float markerOutline = 1.5f;      // the dark outline's size against the marker's
constexpr float viewFieldOfView = 60.0f;   // the window's projection (onReshape)

bool blending() { return !settings.transparencyOff; }

// Each aid puts back whatever it sets, so a frame leaves the state a pick frame, which draws no aid,
// leaves, and one aid's settings never reach the next.
struct KeptState {
    KeptState()
    {
        glGetFloatv(GL_CURRENT_NORMAL, normal);
        glGetFloatv(GL_CURRENT_COLOR, colour);
        glGetFloatv(GL_CURRENT_TEXTURE_COORDS, texCoord);
        glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT |
                     GL_POLYGON_BIT | GL_LINE_BIT | GL_TRANSFORM_BIT);
        glDisable(GL_TEXTURE_2D);
    }
    ~KeptState()
    {
        glPopAttrib();
        // Mesa's pop can lose to a normal sent after the last draw and not yet flushed: the current
        // values are set again by hand.
        glNormal3fv(normal);
        glColor4fv(colour);
        glTexCoord4fv(texCoord);
    }
    KeptState(const KeptState&) = delete;
    KeptState& operator=(const KeptState&) = delete;

    float normal[3] = {};
    float colour[4] = {};
    float texCoord[4] = {};
};

bool isColour(int colour) { return colour >= 1 && colour <= bubbleColourCount; }

void applyGhostMaterial(int colour, float alpha)
{
    const float* diffuse = bubbleDiffuse[colour];
    const float* ambient = bubbleAmbient[colour];
    const float ghostDiffuse[4] = {diffuse[0], diffuse[1], diffuse[2], alpha};
    const float ghostAmbient[4] = {ambient[0], ambient[1], ambient[2], alpha};
    const float glow[4] = {ghostGlow * diffuse[0], ghostGlow * diffuse[1], ghostGlow * diffuse[2], alpha};
    glMaterialfv(GL_FRONT, GL_DIFFUSE, ghostDiffuse);
    glMaterialfv(GL_FRONT, GL_AMBIENT, ghostAmbient);
    glMaterialfv(GL_FRONT, GL_SPECULAR, bubbleSpecular);
    glMaterialfv(GL_FRONT, GL_EMISSION, glow);
}

// The carried bubble where it would land: faint where something stands in front of the slot, so
// a hole inside the pyramid shows too; opaque when transparency is off.
void drawLandingGhost(const LandingSlot& slot, int colour, float radius)
{
    const KeptState kept;
    glEnable(GL_LIGHTING);
    glPushMatrix();
    glTranslatef(slot.x, slot.y, slot.z);
    if (blending()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        applyGhostMaterial(colour, ghostBehindAlpha);
        glDepthFunc(GL_GREATER);
        drawBubbleSphere(radius);
        applyGhostMaterial(colour, ghostAlpha);
        glDepthFunc(GL_LEQUAL);
        drawBubbleSphere(radius);
    } else {
        applyGhostMaterial(colour, 1.0f);
        glDepthFunc(GL_LEQUAL);
        drawBubbleSphere(radius);
    }
    glPopMatrix();
}

// A thin line in the carried colour from the bubble at the fish down to the slot, so the column
// under the fish reads at once: two crossed strips, seen from every heading.
void drawPlumbLine(const LandingSlot& slot, int colour, float radius)
{
    const float top = game.carryBubble.y - radius;
    const float bottom = slot.y + radius;
    if (top <= bottom) return;
    const KeptState kept;
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    if (blending()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    const float* rgb = bubbleDiffuse[colour];
    glColor4f(rgb[0], rgb[1], rgb[2], plumbLineAlpha);
    const float fx = game.carryBubble.x, fz = game.carryBubble.z, w = plumbLineHalfWidth;
    const float texCoords[4][2] = {};
    const float alongX[4][3] = {{fx - w, top, fz}, {fx + w, top, fz}, {slot.x + w, bottom, slot.z}, {slot.x - w, bottom, slot.z}};
    const float alongZ[4][3] = {{fx, top, fz - w}, {fx, top, fz + w}, {slot.x, bottom, slot.z + w}, {slot.x, bottom, slot.z - w}};
    sendQuad(texCoords, alongX);
    sendQuad(texCoords, alongZ);
}

void drawCage(float x, float y, float z)
{
    glPushMatrix();
    glTranslatef(x, y, z);
    drawBubbleSphere(cageRadius);
    glPopMatrix();
}

// A white cage of lines around every bubble the drop would clear, the ghost's own included.
void drawClearMarks(const LandingSlot& slot)
{
    if (slot.cleared.empty() && !slot.droppedBubbleCleared) return;
    const KeptState kept;
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glLineWidth(cageLineWidth);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    for (int index : slot.cleared) {
        const Wavorin::PyramidBubble& bubble = game.pyramid.bubbles[static_cast<std::size_t>(index)];
        drawCage(bubble.x + pyramidSceneX, bubble.y, bubble.z);
    }
    if (slot.droppedBubbleCleared) drawCage(slot.x, slot.y, slot.z);
}

void drawBursts()
{
    const std::vector<Burst>& bursts = runningBursts();
    if (bursts.empty()) return;
    const KeptState kept;
    glDisable(GL_LIGHTING);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    if (blending()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    static std::vector<Droplet> droplets;
    for (const Burst& burst : bursts) {
        if (!isColour(burst.colour)) continue;
        const float* colour = bubbleDiffuse[burst.colour];
        burstDroplets(burst, frameTime.worldTimeMs, droplets);
        for (const Droplet& droplet : droplets) {
            glColor4f(colour[0], colour[1], colour[2], blending() ? droplet.alpha : 1.0f);
            glPushMatrix();
            glTranslatef(droplet.x, droplet.y, droplet.z);
            // Unlit, so the scale leaves no normal to mend.
            glScalef(droplet.size, droplet.size, droplet.size);
            sendSphere(dropletRadius, dropletSlices, dropletStacks);
            glPopMatrix();
        }
    }
}

void sendKite(float x, float y, float dx, float dy, float size)
{
    // Tip, wing, back, wing: a convex arrowhead pointing along (dx, dy).
    const float px = -dy, py = dx;
    const float corners[4][3] = {
        {x + size * dx, y + size * dy, 0.0f},
        {x - 0.2f * size * dx + 0.6f * size * px, y - 0.2f * size * dy + 0.6f * size * py, 0.0f},
        {x - 0.6f * size * dx, y - 0.6f * size * dy, 0.0f},
        {x - 0.2f * size * dx - 0.6f * size * px, y - 0.2f * size * dy - 0.6f * size * py, 0.0f},
    };
    const float texCoords[4][2] = {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
    sendQuad(texCoords, corners);
}

// A small arrowhead in the free bubble's colour with a dark outline, in window pixels.
void drawEdgeMarker()
{
    if (game.carryBubble.carried || game.carryBubble.radius <= 0.0f || !isColour(game.carryBubble.colour)) return;
    const EdgeMarker marker = edgeMarkerFor(game.camera, {game.carryBubble.x, game.carryBubble.y, game.carryBubble.z}, windowExtent.windowWidth,
                                            windowExtent.windowHeight, viewFieldOfView, edgeMarkerMargin);
    if (!marker.shown) return;
    const KeptState kept;
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_FOG);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0.0, windowExtent.windowWidth, 0.0, windowExtent.windowHeight);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor3f(0.0f, 0.0f, 0.0f);
    sendKite(marker.x, marker.y, marker.directionX, marker.directionY, markerOutline * edgeMarkerSize);
    const float* colour = bubbleDiffuse[game.carryBubble.colour];
    glColor3f(colour[0], colour[1], colour[2]);
    sendKite(marker.x, marker.y, marker.directionX, marker.directionY, edgeMarkerSize);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}
}  // namespace

void drawAids()
{
    // A marker or a burst is never picked, by the game's own pick or by GL's selection.
    if (framePicks()) return;
    if (game.carryBubble.carried && game.carryBubble.radius > 0.0f && isColour(game.carryBubble.colour)) {
        const LandingSlot slot =
            findLandingSlot(game.pyramid, game.carryBubble.x, game.carryBubble.y, game.carryBubble.z, game.carryBubble.colour);
        if (slot.lands) {
            drawLandingGhost(slot, game.carryBubble.colour, game.carryBubble.radius);
            drawPlumbLine(slot, game.carryBubble.colour, game.carryBubble.radius);
            drawClearMarks(slot);
        }
    }
    drawBursts();
    drawEdgeMarker();
}
