// Draws a mesh: its skin bound (uploaded once) when it has one, its triangles sent through the
// geometry path.
#include "assets/obj_struct.h"
#include "assets/tight_rows_gl.h"
#include "render/geometry.h"

#include <GL/gl.h>

#include <unordered_map>

namespace Wavorin {

namespace {

struct HeldSkin {
    const unsigned char* pixels;
    int width, height;
};

// The texture object a skin is drawn from: its mesh's own, or for a mesh built before the window
// (name 0) one made for the skin, since GL's default texture is anyone's to upload into.
GLuint textureObjectOf(unsigned textureName, const unsigned char* pixels)
{
    if (textureName != 0 || pixels == nullptr) return textureName;
    static std::unordered_map<const unsigned char*, GLuint> madeForSkins;
    GLuint& made = madeForSkins[pixels];
    if (made == 0) glGenTextures(1, &made);
    return made;
}

// Binds the skin and uploads it only when its texture object does not hold it yet: once per skin,
// where drawing used to upload it at every draw. An object deleted since, and made again under the
// same name, has no level 0 of the skin's size and is filled again.
void applySkin(unsigned textureName, int width, int height, const unsigned char* pixels)
{
    static std::unordered_map<GLuint, HeldSkin> held;
    const GLuint object = textureObjectOf(textureName, pixels);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, object);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (pixels == nullptr || width < 1 || height < 1) {
        return;
    }
    GLint heldWidth = 0, heldHeight = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &heldWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &heldHeight);
    const auto found = held.find(object);
    if (found != held.end() && found->second.pixels == pixels && found->second.width == width &&
        found->second.height == height && heldWidth == width && heldHeight == height)
        return;
    const TightRowUnpacking tightRows;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    held[object] = {pixels, width, height};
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
