// The scene textures and the caustics frames: decoded once at start-up and uploaded with mipmaps.
#include "assets/textures.h"

#include "assets/image.h"
#include "assets/scenery.h"
#include "assets/tight_rows_gl.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>

// Each picture goes through the same steps: decode it to RGB, make and bind a new texture, set its
// filters, upload it with its mipmaps, then keep the name in scenery. The filter calls and the
// upload name no texture but act on the one bound, so newBoundTexture must run before them. Both
// loaders need a current GL context.
const char* const sceneTextureFiles[sceneTextureCount] = {
    "models/terrain.jpg", "models/wood.jpg",  "models/stone.jpg", "models/mirror.jpg",
    "models/wood2.jpg",   "models/rust.jpg",  "models/grass.jpg",
};

namespace {

// Reserves and binds a fresh texture name with the environment both loaders use.
unsigned newBoundTexture()
{
    glEnable(GL_TEXTURE_2D);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    unsigned name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    return name;
}

void buildMipmaps(const RgbImage& image)
{
    // Must live until the upload returns: a picture 5 pixels wide has 15-byte rows, which an
    // alignment of 4 would take as 16 bytes apart.
    const TightRowUnpacking tightRows;
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, image.width, image.height, GL_RGB, GL_UNSIGNED_BYTE, image.pixels.get());
}

}  // namespace

void loadCausticTextures()
{
    for (int frame = firstCausticsFrame; frame <= lastCausticsFrame; ++frame) {
        char path[64];
        // Two digits with a leading zero: frame 8 reads save.08.tif, frame 23 save.23.tif.
        std::snprintf(path, sizeof path, "models/caustics/save.%02d.tif", frame);
        const RgbImage image = readImageRgb(path, IL_TIF);
        const unsigned name = newBoundTexture();
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        buildMipmaps(image);
        scenery.causticTextures[frame] = name;
    }
}

void loadSceneTextures()
{
    for (int i = 0; i < sceneTextureCount; ++i) {
        const RgbImage image = readImageRgb(sceneTextureFiles[i], IL_JPG);
        const unsigned name = newBoundTexture();
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Coordinates beyond 0 to 1 tile the picture: 1.25 samples where 0.25 does.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        buildMipmaps(image);
        scenery.sceneTextures[i] = name;
    }
}
