// The views the whole-frame GL tests draw and pick in: fixed views of the mirror, the particles
// and the toggles, and random ones; the game loaded and each frame's inputs pinned.
#pragma once

#include "app/camera.h"
#include "app/frame.h"
#include "app/keytable.h"
#include "app/startup.h"
#include "assets/fish_animation.h"
#include "assets/scenery.h"
#include "core/frame_clock.h"
#include "core/settings.h"
#include "game/carry_bubble.h"
#include "game/game_state.h"
#include "game/particles.h"
#include "game/random.h"
#include "gl/gl_test_window.h"
#include "platform/pointer.h"
#include "render/drawing_state.h"
#include "render/geometry.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

// The clock stands still: every frame samples a zero frame time, so nothing moves between frames.
constexpr int pinnedMilliseconds = 200000;
inline int pinnedClock() { return pinnedMilliseconds; }
constexpr unsigned pinnedSeed = 4242;

struct ViewCase {
    std::string name;
    Vec3f eye, centre;
    bool culling = false;
    bool transparencyOff = false;
    bool wireframe = false;
    bool carried = false;
};

inline Vec3f plus(Vec3f a, Vec3f b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// The centre that turns the view from eye by yaw (about +y) and pitch away from looking at target.
inline Vec3f turnedFrom(Vec3f eye, Vec3f target, float yaw, float pitch)
{
    const float dx = target.x - eye.x, dy = target.y - eye.y, dz = target.z - eye.z;
    const float flat = std::sqrt(dx * dx + dz * dz);
    const float heading = std::atan2(dz, dx) + yaw;
    const float elevation = std::atan2(dy, flat) + pitch;
    return plus(eye, {std::cos(elevation) * std::cos(heading), std::sin(elevation), std::cos(elevation) * std::sin(heading)});
}

const Vec3f mirrorCentre{0.0f, -3.1f, 0.0f};
const Vec3f aboveMirror{0.0f, 0.5f, 4.0f};
// The glow fountain stands on the first volcano, the smoke on the second.
const Vec3f glowFountain{-2.0f, 0.0f, -15.0f};
const Vec3f nearTheFountain{0.0f, 0.0f, -5.0f};
const Vec3f smokeColumn{22.0f, 4.0f, 15.0f};
const Vec3f nearTheSmoke{14.0f, 0.0f, 8.0f};
// Half the window's horizontal and vertical fields of view, in radians.
const float halfWidthAngle = std::atan(std::tan(0.5236f) * testWindowWidth / testWindowHeight);
const float halfHeightAngle = 0.5236f;

inline std::vector<ViewCase> identityViews()
{
    std::vector<ViewCase> views = {
        {"start", {0, 0, 5}, {0, 0, 0}},
        {"facing the pyramid", {-4, 3, 4.5f}, {1, 2, 4.5f}},
        {"mirror from above", {0, 2.5f, 5}, {0, 0, 0}},
        {"facing away", {-3, 0, 4.5f}, {-8, 0, 4.5f}},
        {"facing away, culling on", {-3, 0, 4.5f}, {-8, 0, 4.5f}, true},
        {"mirror at the left edge", aboveMirror, turnedFrom(aboveMirror, mirrorCentre, halfWidthAngle, 0)},
        {"mirror at the right edge", aboveMirror, turnedFrom(aboveMirror, mirrorCentre, -halfWidthAngle, 0)},
        {"mirror at the bottom edge", aboveMirror, turnedFrom(aboveMirror, mirrorCentre, 0, halfHeightAngle)},
        {"mirror at the top edge", aboveMirror, turnedFrom(aboveMirror, mirrorCentre, 0, -halfHeightAngle)},
        {"glow fountain at the left edge", nearTheFountain, turnedFrom(nearTheFountain, glowFountain, 0.9f * halfWidthAngle, 0)},
        {"glow fountain at the right edge", nearTheFountain, turnedFrom(nearTheFountain, glowFountain, -0.9f * halfWidthAngle, 0)},
        {"smoke at the top edge", nearTheSmoke, turnedFrom(nearTheSmoke, smokeColumn, 0, -halfHeightAngle)},
        {"mirror across the near plane", {0.3f, -2.5f, 0.9f}, {0.3f, -3.1f, -0.9f}},
        {"from below the mirror", {0.5f, -3.4f, 3}, {0, -3.1f, 0}},
        {"culling on", {0, 0, 5}, {0, 0, 0}, true},
        {"transparency off", {0, 2.5f, 5}, {0, 0, 0}, false, true},
        {"wireframe", {0, 2.5f, 5}, {0, 0, 0}, false, false, true},
        {"carried bubble", {2, 0.5f, 6}, {4, 0, 1}, false, false, false, true},
    };
    std::mt19937 random(20261214u);
    std::uniform_real_distribution<float> x(-15.0f, 25.0f), y(-3.0f, 8.0f), z(-15.0f, 20.0f), turn(-1.0f, 1.0f);
    for (int i = 0; i < 22; ++i) {
        const Vec3f eye{x(random), y(random), z(random)};
        const Vec3f towards{turn(random), 0.6f * turn(random), turn(random)};
        views.push_back({"random view " + std::to_string(i), eye, plus(eye, towards)});
    }
    return views;
}

// The modelview matrix of the camera's view, as the frame sets it; the matrix stack left as it was.
inline void cameraViewMatrix(GLdouble modelview[16])
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    gluLookAt(game.camera.eye.x, game.camera.eye.y, game.camera.eye.z, game.camera.centre.x, game.camera.centre.y, game.camera.centre.z, game.camera.up.x,
              game.camera.up.y, game.camera.up.z);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glPopMatrix();
}

// Loads the game's resources once and runs the emitters to the steady state they reach in play.
inline void loadGameForViews()
{
    if (scenery.fishFrames.empty()) {
        ::testing::internal::CaptureStdout();
        loadResources();
        ::testing::internal::GetCapturedStdout();
    }
    frameTime.frameDelta = 0.1f;
    for (int i = 0; i < 300; ++i)
        for (ParticleSystem* emitter : {game.glowEmitter, game.redEmitter, game.smokeEmitter, game.bubbleEmitter}) updateParticles(*emitter);
}

// What the view tests change of the game's state, taken when made.
struct SavedGameState {
    Camera view = game.camera;
    CarryBubble bubble = game.carryBubble;
    int (*clock)() = frameClock;
};

// The saved state back, exact drawing on, the toggles off and polygons filled.
inline void restoreGameState(const SavedGameState& saved)
{
    game.camera = saved.view;
    game.carryBubble = saved.bubble;
    frameClock = saved.clock;
    drawing.exactDrawing = true;
    clearKeyTable();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

// The GL state start-up leaves, the window's projection and the clock pinned, and the free bubble
// lying at its start place; returns that bubble for prepareView.
inline CarryBubble setUpViews()
{
    frameClock = pinnedClock;
    onReshape(testWindowWidth, testWindowHeight);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    initCarryBubble(-2.0f, 0.0f, 0.0f);
    setBubbleColour(3);
    return game.carryBubble;
}

// A test over the game's views: the game loaded once for the suite, and for each test the state the
// views change saved, the views set up (the free bubble lying in lyingBubble) and the state put back.
class GameViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadGameForViews(); }
    void SetUp() override
    {
        saved = SavedGameState{};
        lyingBubble = setUpViews();
    }
    void TearDown() override { restoreGameState(saved); }

    SavedGameState saved;
    CarryBubble lyingBubble;
};

// Everything a frame reads, as the view says; the clock and the random generator pinned.
inline void prepareView(const ViewCase& view, bool exact, const CarryBubble& lyingBubble)
{
    drawing.exactDrawing = exact;
    game.camera = Camera{};
    game.camera.eye = view.eye;
    game.camera.centre = view.centre;
    game.carryBubble = lyingBubble;
    game.carryBubble.carried = view.carried;
    clearKeyTable();
    settings.frustumCulling = view.culling;
    settings.transparencyOff = view.transparencyOff;
    settings.wireframe = view.wireframe;
    glPolygonMode(GL_FRONT_AND_BACK, view.wireframe ? GL_LINE : GL_FILL);
    warpPointer(testWindowWidth / 2, testWindowHeight / 2);
    seedRandom(pinnedSeed);
    frameTime.frameDelta = 0.0f;
    frameTime.lastFrameTime = static_cast<float>(pinnedMilliseconds);
    frameTime.worldTimeMs = static_cast<float>(pinnedMilliseconds);
}
