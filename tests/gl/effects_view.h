// Shared set-up for the effects GL tests: a camera view with the game's fixed state, solid test
// textures, and the frame read back as pixels.
#pragma once

#include "app/camera.h"
#include "app/keytable.h"
#include "app/startup.h"
#include "core/frame_clock.h"
#include "game/carry_bubble.h"
#include "game/game_state.h"
#include "gl/gl_test_window.h"
#include "render/drawing_state.h"
#include "render/frustum.h"
#include "render/reflection.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstring>
#include <vector>

struct Rgb {
    int r, g, b;
};

// One colour over a small texture, so every texel a surface shows is known.
inline GLuint makeSolidTexture(Rgb colour)
{
    std::vector<unsigned char> texels;
    for (int i = 0; i < 4 * 4; ++i) {
        texels.push_back(static_cast<unsigned char>(colour.r));
        texels.push_back(static_cast<unsigned char>(colour.g));
        texels.push_back(static_cast<unsigned char>(colour.b));
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return name;
}

// The state start-up leaves, a cleared frame in clearColour, and the camera looking from eye at centre.
inline void startEffectsFrame(Vec3f eye, Vec3f centre, Rgb clearColour = {0, 0, 0})
{
    glViewport(0, 0, testWindowWidth, testWindowHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, static_cast<double>(testWindowWidth) / testWindowHeight, 1.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDisable(GL_FOG);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    clearKeyTable();
    drawing.showPictureFrame = true;
    frameTime.frameDelta = 0.0f;

    game.camera.eye = eye;
    game.camera.centre = centre;
    game.camera.up = {0.0f, 1.0f, 0.0f};
    gluLookAt(eye.x, eye.y, eye.z, centre.x, centre.y, centre.z, 0.0f, 1.0f, 0.0f);
    setUpLight();
    extractFrustumPlanes();

    glClearColor(clearColour.r / 255.0f, clearColour.g / 255.0f, clearColour.b / 255.0f, 1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// The free bubble lying at a place of the test's choosing.
inline void placeBubble(float x, float y, float z, float radius)
{
    initCarryBubble(x, y, z);
    setBubbleColour(1);
    game.carryBubble.radius = radius;
    game.carryBubble.carried = false;
}

struct FramePixels {
    std::vector<unsigned char> colour;  // RGB rows, bottom row first
    std::vector<unsigned char> stencil;
    std::vector<float> depth;

    Rgb at(int index) const
    {
        return {colour[3 * index], colour[3 * index + 1], colour[3 * index + 2]};
    }
    int count() const { return testWindowWidth * testWindowHeight; }
    bool surfaceAt(int index) const { return depth[index] < 1.0f; }
    // Distance along the view axis, undoing the projection's near 1 and far 100.
    double eyeDepthAt(int index) const
    {
        const double n = 1.0, f = 100.0;
        return 2.0 * n * f / ((f + n) - (2.0 * depth[index] - 1.0) * (f - n));
    }
};

inline FramePixels readFrame()
{
    FramePixels frame;
    frame.colour.resize(3 * testWindowWidth * testWindowHeight);
    frame.stencil.resize(testWindowWidth * testWindowHeight);
    frame.depth.resize(testWindowWidth * testWindowHeight);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, testWindowWidth, testWindowHeight, GL_RGB, GL_UNSIGNED_BYTE, frame.colour.data());
    glReadPixels(0, 0, testWindowWidth, testWindowHeight, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE,
                 frame.stencil.data());
    glReadPixels(0, 0, testWindowWidth, testWindowHeight, GL_DEPTH_COMPONENT, GL_FLOAT, frame.depth.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return frame;
}

inline bool sameColour(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// The scene's fog colour (0.1, 0.55, 0.6) in 0..255 per channel.
constexpr double sceneFogColour[3] = {0.1 * 255.0, 0.55 * 255.0, 0.6 * 255.0};

// The share of its own colour a surface keeps in the scene's GL_EXP2 fog of density 0.05.
inline double fogKeptAt(double eyeDepth)
{
    const double optical = 0.05 * eyeDepth;
    return std::exp(-optical * optical);
}

// Whether pixel is colour seen through the scene's fog: the same blend toward the fog colour
// (0.1, 0.55, 0.6) in every channel, by a factor that depends only on the distance, keeping at
// least minimumKept of the colour.
inline bool foggedColour(Rgb pixel, Rgb colour, double minimumKept)
{
    const double* fog = sceneFogColour;
    const double seen[3] = {double(pixel.r), double(pixel.g), double(pixel.b)};
    const double own[3] = {double(colour.r), double(colour.g), double(colour.b)};
    int widest = 0;
    for (int c = 1; c < 3; ++c) {
        if (std::fabs(own[c] - fog[c]) > std::fabs(own[widest] - fog[widest])) widest = c;
    }
    const double kept = (seen[widest] - fog[widest]) / (own[widest] - fog[widest]);
    if (kept < minimumKept || kept > 1.02) return false;
    for (int c = 0; c < 3; ++c) {
        if (std::fabs(seen[c] - (fog[c] + kept * (own[c] - fog[c]))) > 3.0) return false;
    }
    return true;
}
