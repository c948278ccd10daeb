// Sends a mesh to GL as immediate-mode triangles, uploading its skin when it has one.
#include "assets/obj_struct.h"
#include "assets/tight_rows_gl.h"

#include <GL/gl.h>

#include <cstdint>

namespace Wavorin {

namespace {

// True when the 1-based number picks a whole group of `width` floats inside the array.
bool numberInRange(int number, std::size_t width, std::size_t floatCount)
{
    return number >= 1 && static_cast<std::uint64_t>(number) * width <= floatCount;
}

// Sends the whole skin again on each call, into the texture named textureName. GL_TEXTURE_2D stays
// enabled on return, even without pixels; draw disables it after the triangles.
void applySkin(unsigned textureName, int width, int height, const unsigned char* pixels)
{
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textureName);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // A null pointer would make glTexImage2D replace the bound image with undefined contents.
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
    glBegin(GL_TRIANGLES);
    const std::size_t cornerCount = vertexIndices.size() < texCoordIndices.size() ? vertexIndices.size()
                                                                                    : texCoordIndices.size();
    for (std::size_t face = 0; face + 3 <= cornerCount; face += 3) {
        // A triangle missing a corner is left out whole, so the ones after it stay in step.
        bool complete = true;
        for (std::size_t s = face; s < face + 3; ++s) {
            complete = complete && numberInRange(vertexIndices[s], 3, vertices.size());
        }
        if (!complete) {
            continue;
        }
        for (std::size_t s = face; s < face + 3; ++s) {
            const int j = texCoordIndices[s];
            if (numberInRange(j, 2, texCoords.size())) {
                glTexCoord2f(scale * texCoords[2 * j - 2], scale * texCoords[2 * j - 1]);
            }
            const std::size_t k = static_cast<std::size_t>(vertexIndices[s]);
            glVertex3f(scale * vertices[3 * k - 3], scale * vertices[3 * k - 2], scale * vertices[3 * k - 1]);
        }
    }
    glEnd();
    if (ownSkin) {
        glDisable(GL_TEXTURE_2D);
    }
    return true;
}

}  // namespace Wavorin
