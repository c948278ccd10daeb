// The caustics pass: the scene drawn again under an animated, object-linear projected caustics texture.
#include "render/caustics.h"

#include "assets/scenery.h"
#include "assets/textures.h"
#include "render/scene.h"

#include <GL/gl.h>

namespace {
// Object-space planes: the pattern lies across x and z and slants a little with height.
const GLfloat causticsPlaneS[4] = {0.025f, 0.015f, 0.0f, 0.0f};
const GLfloat causticsPlaneT[4] = {0.0f, 0.015f, 0.025f, 0.0f};
}  // namespace

void drawCausticsPass()
{
    // The texels alone colour the surfaces, so lighting and the scene's colours must not tint them.
    glColor3f(1.0f, 1.0f, 1.0f);
    glDisable(GL_LIGHTING);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    glTexGenfv(GL_S, GL_OBJECT_PLANE, causticsPlaneS);
    glTexGenfv(GL_T, GL_OBJECT_PLANE, causticsPlaneT);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_2D);

    glBindTexture(GL_TEXTURE_2D, scenery.causticTextures[causticsAnimation.causticsFrame]);
    drawScene(1);

    // The planes stay loaded on purpose: the terrain's own texture generation reuses them.
    glEnable(GL_LIGHTING);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
}
