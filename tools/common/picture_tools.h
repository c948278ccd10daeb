// Helpers the picture-drawing tools share: a mesh's bounding sphere and writing a PNG with DevIL.
#pragma once

#include <IL/il.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "assets/obj_struct.h"

// Centre and radius of the sphere around the mesh's bounding box, with positions times scale.
inline void meshBounds(const Wavorin::ObjStruct& mesh, float scale, float centre[3], float& radius) {
    float low[3] = {1e9f, 1e9f, 1e9f}, high[3] = {-1e9f, -1e9f, -1e9f};
    for (std::size_t i = 0; i + 2 < mesh.vertices.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], mesh.vertices[i + k] * scale);
            high[k] = std::max(high[k], mesh.vertices[i + k] * scale);
        }
    radius = 0;
    for (int k = 0; k < 3; ++k) {
        centre[k] = (low[k] + high[k]) / 2;
        radius += (high[k] - low[k]) * (high[k] - low[k]) / 4;
    }
    radius = std::sqrt(radius);
}

// Writes tightly packed RGB rows, bottom row first as glReadPixels delivers them (DevIL's own origin
// for new images), as a PNG; false when DevIL cannot.
inline bool savePng(const char* path, int width, int height, unsigned char* rgbRows) {
    ilInit();
    ILuint name = 0;
    ilGenImages(1, &name);
    ilBindImage(name);
    bool ok = ilTexImage(width, height, 1, 3, IL_RGB, IL_UNSIGNED_BYTE, rgbRows) == IL_TRUE;
    ilEnable(IL_FILE_OVERWRITE);
    ok = ok && ilSave(IL_PNG, path) == IL_TRUE;
    ilDeleteImages(1, &name);
    return ok;
}
