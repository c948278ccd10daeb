// The mirror on the sea floor: its area marked in the stencil buffer, the scene drawn upside down
// inside it, and the mirror image laid over the reflection.
#include "render/reflection.h"

#include "assets/scenery.h"
#include "assets/textures.h"
#include "core/settings.h"
#include "render/drawing_state.h"
#include "render/scene.h"
#include "render/geometry.h"

#include <GL/gl.h>

namespace {
constexpr int mirrorTextureIndex = 3;
// The reflection is taken about y = -2.5: shifted up by 5 before the flip.
constexpr float mirrorShift = 5.0f;

// Counter-clockwise seen from above, so back-face culling hides the mirror from below.
const float mirrorCorners[4][3] = {
    {-1.3f, -3.1f, 0.67f},
    {1.3f, -3.1f, 0.67f},
    {1.3f, -3.1f, -0.67f},
    {-1.3f, -3.1f, -0.67f},
};
const float mirrorTexCoords[4][2] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
}  // namespace

void drawMirrorQuad()
{
    // The mirror is a flat image: its colour must not depend on the light.
    glDisable(GL_LIGHTING);
    sendQuad(mirrorTexCoords, mirrorCorners);
    glEnable(GL_LIGHTING);
}

void drawReflection()
{
    const bool transparencyOn = !settings.transparencyOff;

    // Mark every pixel the mirror covers with stencil 1, whatever the depth test says (all three
    // outcomes replace). Colour and depth stay untouched: the quad only cuts out the area here and
    // is drawn for real after the reflection.
    glEnable(GL_DEPTH_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    glStencilFunc(GL_ALWAYS, 1, 1);
    drawMirrorQuad();

    // Draw only where the mark is, and leave the mark alone. Without a depth test the mirrored
    // objects simply cover each other in drawing order, and nothing they draw is tested against
    // the mirror quad's own depth.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glDisable(GL_DEPTH_TEST);

    // Nothing of the mirrored scene shows outside the quad: draw only where it can show.
    const QuadLimit limit = limitDrawingToQuad(mirrorCorners);

    // Flipping y reverses every polygon's winding, so the culled side flips too; the flip also
    // scales the normals, which GL_NORMALIZE brings back to unit length for the lighting.
    glPushMatrix();
    glScalef(1.0f, -1.0f, 1.0f);
    glEnable(GL_NORMALIZE);
    glCullFace(GL_FRONT);

    // The frame stands around the mirror; reflected it would cover the mirror's own area.
    drawing.showPictureFrame = false;
    glPushMatrix();
    glTranslatef(0.0f, mirrorShift, 0.0f);
    drawScene(0);
    glPopMatrix();
    drawing.showPictureFrame = true;

    glDisable(GL_NORMALIZE);
    glCullFace(GL_BACK);
    glPopMatrix();
    endQuadLimit(limit);

    // The rest of the frame is drawn normally; the stencil marks stay until the next clear.
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);

    // The mirror surface at its true place, entering the depth buffer. Blended, the reflection
    // is multiplied by one minus the mirror image: its bright parts dim the reflection, its dark
    // parts let it through. With transparency off the mirror image is drawn opaque instead.
    if (transparencyOn) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, scenery.sceneTextures[mirrorTextureIndex]);
    drawMirrorQuad();
    if (transparencyOn) glDisable(GL_BLEND);
}
