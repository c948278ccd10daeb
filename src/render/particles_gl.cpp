// Creating the four emitters with their sprite images, and drawing particles as point sprites.
#include "render/particle_draw.h"

#include "assets/image.h"
#include "assets/tight_rows_gl.h"
#include "platform/gl_proc.h"
#include "render/geometry.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
PFNGLPOINTPARAMETERFARBPROC pointParameterf = nullptr;
PFNGLPOINTPARAMETERFVARBPROC pointParameterfv = nullptr;
bool pointSpritesAvailable = false;
bool missingSpritesReported = false;

// Whole-word match: one extension's name can be the start of another's.
bool extensionSupported(const char* name)
{
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (extensions == nullptr) return false;
    const std::size_t length = std::strlen(name);
    for (const char* found = std::strstr(extensions, name); found != nullptr;
         found = std::strstr(found + length, name)) {
        const bool startsWord = found == extensions || found[-1] == ' ';
        const bool endsWord = found[length] == ' ' || found[length] == '\0';
        if (startsWord && endsWord) return true;
    }
    return false;
}

float largestPointSize()
{
    GLfloat smoothRange[2] = {1.0f, 1.0f};
    GLfloat aliasedRange[2] = {1.0f, 1.0f};
    glGetFloatv(GL_POINT_SIZE_RANGE, smoothRange);
    glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, aliasedRange);
    return std::max(smoothRange[1], aliasedRange[1]);
}

}  // namespace

bool fetchPointParameterEntryPoints(void* (*lookUp)(const char* name))
{
    pointParameterf = reinterpret_cast<PFNGLPOINTPARAMETERFARBPROC>(lookUp("glPointParameterfARB"));
    pointParameterfv = reinterpret_cast<PFNGLPOINTPARAMETERFVARBPROC>(lookUp("glPointParameterfvARB"));
    // A GLX lookup can hand out an address for a function the driver lacks, so the
    // extension list decides as well.
    pointSpritesAvailable = pointParameterf != nullptr && pointParameterfv != nullptr &&
                            extensionSupported("GL_ARB_point_parameters") &&
                            extensionSupported("GL_ARB_point_sprite");
    if (!pointSpritesAvailable && !missingSpritesReported) {
        std::fputs("particles: point sprites not available, drawing plain points\n", stderr);
        missingSpritesReported = true;
    }
    return pointSpritesAvailable;
}

void loadParticleTexture(ParticleSystem& emitter, const char* path)
{
    fetchPointParameterEntryPoints(lookUpGlProc);
    emitter.maxPointSize = largestPointSize();

    const RgbImage image = readImageRgb(path, IL_BMP);
    plainPointColour(image.pixels.get(), image.width, image.height, emitter.plainColour);
    glEnable(GL_TEXTURE_2D);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    glGenTextures(1, &emitter.texture);
    glBindTexture(GL_TEXTURE_2D, emitter.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    const TightRowUnpacking tightRows;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, image.width, image.height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 image.pixels.get());
}

void createParticleSystems()
{
    for (const EmitterSettings& settings : emitterSettings) {
        ParticleSystem* emitter = new ParticleSystem;
        *settings.global = emitter;
        loadParticleTexture(*emitter, settings.imagePath);
        applyEmitterSettings(*emitter, settings);
    }
}

void drawParticles(ParticleSystem& emitter)
{
    glBindTexture(GL_TEXTURE_2D, emitter.texture);
    if (pointSpritesAvailable) {
        // Sprites shrink with distance; the fade threshold keeps small ones from vanishing abruptly.
        const GLfloat attenuation[3] = {1.0f, 0.0f, 0.01f};
        pointParameterfv(GL_POINT_DISTANCE_ATTENUATION_ARB, attenuation);
        pointParameterf(GL_POINT_FADE_THRESHOLD_SIZE_ARB, 60.0f);
        pointParameterf(GL_POINT_SIZE_MIN_ARB, 1.0f);
        pointParameterf(GL_POINT_SIZE_MAX_ARB, emitter.maxPointSize);
        // Each sprite gets the whole image across its square.
        glTexEnvf(GL_POINT_SPRITE_ARB, GL_COORD_REPLACE_ARB, GL_TRUE);
        glEnable(GL_POINT_SPRITE_ARB);
        glPointSize(emitter.pointSize);
        glColor3f(1.0f, 1.0f, 1.0f);
    } else {
        // A plain point would take the one texel under the last texture coordinate, the sprite's
        // black surround, and vanish: it gets the sprite's colour, untextured and unlit (the
        // texture stood in for the light), at a fixed size.
        glPushAttrib(GL_ENABLE_BIT);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glPointSize(std::min(plainPointSize(emitter.pointSize), emitter.maxPointSize));
        glColor3fv(emitter.plainColour);
    }
    static std::vector<float> positions;
    positions.clear();
    for (const Particle* particle = emitter.activeList; particle != nullptr; particle = particle->next)
        positions.insert(positions.end(), particle->position, particle->position + 3);
    sendPoints(positions);
    if (pointSpritesAvailable)
        glDisable(GL_POINT_SPRITE_ARB);
    else
        glPopAttrib();
}
