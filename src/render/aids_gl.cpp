// Drawing the aids through the one geometry path: the landing ghost with the bubbles it would clear.
#include "render/aids.h"

#include "core/settings.h"
#include "game/bubble.h"
#include "game/carry_bubble.h"
#include "game/landing.h"
#include "game/pyramid.h"
#include "render/selection.h"

#include <GL/gl.h>

namespace {
constexpr float ghostAlpha = 0.6f;
constexpr float ghostBehindAlpha = 0.25f;  // the part of the ghost that something stands in front of
constexpr float ghostGlow = 0.35f;         // emission as a share of the colour, so the ghost reads in the fog
constexpr float cageRadius = 0.56f;        // just around a bubble that would go
constexpr float cageLineWidth = 2.0f;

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
        const Wavorin::PyramidBubble& bubble = pyramid.bubbles[static_cast<std::size_t>(index)];
        drawCage(bubble.x + pyramidSceneX, bubble.y, bubble.z);
    }
    if (slot.droppedBubbleCleared) drawCage(slot.x, slot.y, slot.z);
}

}  // namespace

void drawAids()
{
    // A marker or a burst is never picked, by the game's own pick or by GL's selection.
    if (framePicks()) return;
    if (carryBubble.carried && carryBubble.radius > 0.0f && isColour(carryBubble.colour)) {
        const LandingSlot slot =
            findLandingSlot(pyramid, carryBubble.x, carryBubble.y, carryBubble.z, carryBubble.colour);
        if (slot.lands) {
            drawLandingGhost(slot, carryBubble.colour, carryBubble.radius);
            drawClearMarks(slot);
        }
    }
}
