// Draws a mesh: its skin uploaded when it has one, its triangles sent through the geometry path.
#include "assets/obj_struct.h"
#include "assets/tight_rows_gl.h"
#include "render/geometry.h"

#include <GL/gl.h>

namespace Wavorin {

namespace {

void applySkin(unsigned textureName, int width, int height, const unsigned char* pixels)
{
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textureName);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (pixels == nullptr || width < 1 || height < 1) {
        return;
    }
    const TightRowUnpacking tightRows;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
}

}  // namespace

bool ObjStruct::draw(float scale) const { return draw(scale, 0); }

bool ObjStruct::draw(float scale, int keepCallerTexture) const
{
    const bool ownSkin = hasSkin() && keepCallerTexture == 0;
    if (ownSkin) {
        applySkin(textureName, imageWidth, imageHeight, pixels.get());
    }
    sendMeshTriangles(*this, scale);
    if (ownSkin) {
        glDisable(GL_TEXTURE_2D);
    }
    return true;
}

}  // namespace Wavorin
