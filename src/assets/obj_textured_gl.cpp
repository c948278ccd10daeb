// Loading a mesh together with its in-memory skin, and the player fish's skinned constructor.
#include "assets/image.h"
#include "assets/obj_struct.h"
#include "platform/gl_proc.h"

#include <GL/gl.h>

namespace Wavorin {

ObjStruct::ObjStruct(const char* objPath, FishSkin) { loadTextured(objPath, "models/fish.bmp"); }

bool ObjStruct::loadTextured(const char* objPath, const char* imagePath)
{
    const bool meshRead = loadObj(objPath);
    texturePath = imagePath;
    bool skinDecoded = false;
    RgbImage skin = readImageRgb(imagePath, IL_BMP, skinDecoded);
    imageName = skin.imageName;
    imageWidth = skin.width;
    imageHeight = skin.height;
    pixels = skin.pixels;
    // Meshes built before the window exists keep texture name 0 and draw into GL's default texture.
    if (glContextCurrent()) {
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
        glGenTextures(1, &textureName);
    }
    return meshRead && skinDecoded;
}

}  // namespace Wavorin
