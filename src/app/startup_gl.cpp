// The loading sequence with its console lines, light 0 and the material colours.
#include "app/startup.h"

#include "assets/fish_animation.h"
#include "assets/textures.h"
#include "core/settings.h"
#include "game/carry_bubble.h"
#include "game/particles.h"
#include "render/materials.h"
#include "render/particle_draw.h"

#include <GL/gl.h>

#include <cstdio>

namespace {
void setColour(float target[4], float r, float g, float b, float a)
{
    target[0] = r;
    target[1] = g;
    target[2] = b;
    target[3] = a;
}

// Fills the shared lighting struct and makes no GL call itself, so its order against setUpLight
// does not matter.
void assignMaterialColours()
{
    setColour(lighting.fishMaterial.specular, 0.63f, 0.65f, 0.37f, 1.0f);
    setColour(lighting.fishMaterial.ambient, 0.25f, 0.2f, 0.07f, 1.0f);
    setColour(lighting.fishMaterial.diffuse, 0.75f, 0.61f, 0.23f, 1.0f);
    setColour(lighting.sceneryMaterial.specular, 0.8f, 0.6f, 0.4f, 1.0f);
    setColour(lighting.sceneryMaterial.ambient, 0.4f, 0.8f, 0.5f, 1.0f);
    setColour(lighting.sceneryMaterial.diffuse, 0.8f, 0.6f, 0.4f, 1.0f);
}

// Progress lines go out at once, so a step that fails shows after its own announcement.
void announce(const char* line)
{
    std::fputs(line, stdout);
    std::fflush(stdout);
}
}  // namespace

void setUpLight()
{
    const float ambient[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    const float diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    const float specular[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    // The fourth value, 1, makes this a light at a point in space; with 0 GL would take it as a
    // direction.
    setColour(lighting.lightPosition, 10.0f, 3.0f, 0.0f, 1.0f);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    // GL multiplies the position by the modelview matrix current at this call, so calling this
    // under another matrix puts the light somewhere else.
    glLightfv(GL_LIGHT0, GL_POSITION, lighting.lightPosition);
    glEnable(GL_LIGHT0);
}

// Needs a current GL context, so main calls it after glutCreateWindow, and before startKeeping,
// which wants the particles made here.
void loadResources()
{
    announce("Loading Reefward. Please Wait...\n");
    glEnable(GL_LIGHTING);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    glShadeModel(GL_SMOOTH);
    setUpLight();

    loadCarryBubbleMesh();
    // The settings file and the command line have been read by now; the options screen makes the
    // same call again when a value changes there.
    useBubblePalette(settings.bubblePalette);
    putStartingBubbleOut();
    assignMaterialColours();

    announce("Loading Caustics...\n");
    loadCausticTextures();
    announce("Loading Particles...\n");
    createParticleSystems();
    announce("Loading Textures...\n");
    loadSceneTextures();
    announce("Loading Animations...\n");
    loadFishAnimation();
}
