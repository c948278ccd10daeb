// Start-up, input and reshape in a real GL context: the state each leaves behind.
#include "app/camera.h"
#include "app/frame.h"
#include "app/input.h"
#include "app/keytable.h"
#include "app/options_keys.h"
#include "app/startup.h"
#include "core/frame_clock.h"
#include "core/settings.h"
#include "game/game_state.h"
#include "gl/gl_test_window.h"
#include "platform/pointer.h"
#include "render/materials.h"
#include "render/options_view.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

// After the test framework: Xlib's macros (None, Bool) clash with names in its headers.
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cmath>
#include <cstring>

namespace {
// GL_POLYGON_MODE yields two values, front then back. The helper records a failure if they differ
// and returns the front one, so callers can compare against a single mode.
GLint polygonModes()
{
    GLint modes[2] = {};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], modes[1]) << "front and back polygon modes differ";
    return modes[0];
}

// The tests call onReshape with invented sizes while the real window keeps its own. Feeding GLUT's
// actual size back through the same handler stops later tests from inheriting a viewport,
// projection or stored size that does not match the window.
void restoreWindowSize()
{
    int width = glutGet(GLUT_WINDOW_WIDTH);
    int height = glutGet(GLUT_WINDOW_HEIGHT);
    onReshape(width, height);
}
}  // namespace

TEST(Input, F3SwitchesWireframeAndTexturingAtTheToggle)
{
    clearKeyTable();
    glEnable(GL_TEXTURE_2D);
    onSpecialKey(GLUT_KEY_F3, 0, 0);
    EXPECT_EQ(KeyTable[wireframeEntry], 1);
    EXPECT_EQ(polygonModes(), GL_LINE);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

    onSpecialKey(GLUT_KEY_F3, 0, 0);
    EXPECT_EQ(KeyTable[wireframeEntry], 0);
    EXPECT_EQ(polygonModes(), GL_FILL);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));

    // Holding character 3 shows the overlay line but leaves the drawing alone.
    onKeyDown(3, 0, 0);
    // GLUT_KEY_F3 has the value 3, the same number as this character code, so both handlers reach
    // the same entry. Only the special key handler may touch the polygon mode.
    EXPECT_EQ(KeyTable[wireframeEntry], 1);
    EXPECT_EQ(polygonModes(), GL_FILL);
    onKeyUp(3, 0, 0);
}

TEST(Input, OtherSpecialKeysOnlyToggleTheirEntry)
{
    clearKeyTable();
    glEnable(GL_TEXTURE_2D);
    // The special key code itself is the index into KeyTable, so the entries checked here are 2,
    // 8, 9 and 100.
    for (int code : {GLUT_KEY_F2, GLUT_KEY_F8, GLUT_KEY_F9, GLUT_KEY_LEFT}) {
        onSpecialKey(code, 0, 0);
        EXPECT_EQ(KeyTable[code], 1) << code;
    }
    EXPECT_EQ(polygonModes(), GL_FILL);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    // Each code was pressed once and its entry is still 1; clearing keeps those toggles out of
    // later tests.
    clearKeyTable();
}

// F10 is the options screen's key only: the character sharing its entry is not set, and while the
// screen is open the arrows move about it instead of toggling their entries (Left would be a lasting
// right turn).
TEST(Input, F10OpensTheOptionsScreenWhereTheArrowsMoveAndToggleNothing)
{
    clearKeyTable();
    onSpecialKey(GLUT_KEY_F10, 0, 0);
    ASSERT_TRUE(optionsScreenOpen());
    EXPECT_EQ(KeyTable[GLUT_KEY_F10], 0);
    const int row = optionsView.screen.selected;
    onSpecialKey(GLUT_KEY_DOWN, 0, 0);
    EXPECT_EQ(optionsView.screen.selected, row + 1);
    onSpecialKey(GLUT_KEY_UP, 0, 0);
    EXPECT_EQ(optionsView.screen.selected, row);
    EXPECT_EQ(KeyTable[GLUT_KEY_DOWN], 0);
    EXPECT_EQ(KeyTable[GLUT_KEY_UP], 0);
    onKeyDown('w', 0, 0);
    EXPECT_EQ(KeyTable['w'], 0) << "the game's keys wait while the screen is open";
    onSpecialKey(GLUT_KEY_F10, 0, 0);
    EXPECT_FALSE(optionsScreenOpen());
    EXPECT_FALSE(worldStopped()) << "the game goes on as it was";
    onSpecialKey(GLUT_KEY_LEFT, 0, 0);
    EXPECT_EQ(KeyTable[GLUT_KEY_LEFT], 1) << "closed, the arrows are the game's again";
    clearKeyTable();
}

TEST(Reshape, SetsViewportProjectionAndStoredSize)
{
    glMatrixMode(GL_MODELVIEW);
    onReshape(800, 400);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 400);
    EXPECT_EQ(windowExtent.windowWidth, 800);
    EXPECT_EQ(windowExtent.windowHeight, 400);

    GLfloat projection[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    const float focal = 1.0f / std::tan(30.0f * 3.14159265f / 180.0f);  // 60 degrees vertical
    EXPECT_NEAR(projection[5], focal, 1e-4);
    EXPECT_NEAR(projection[0], focal / 2.0f, 1e-4);  // aspect 800 / 400
    EXPECT_NEAR(projection[10], -101.0f / 99.0f, 1e-4);  // near 1, far 100
    EXPECT_NEAR(projection[14], -200.0f / 99.0f, 1e-4);

    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    restoreWindowSize();
}

TEST(Reshape, ZeroHeightKeepsTheLastFiniteProjection)
{
    onReshape(640, 480);
    GLfloat before[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, before);
    onReshape(640, 0);
    GLfloat after[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, after);
    for (int i = 0; i < 16; ++i) {
        EXPECT_TRUE(std::isfinite(after[i])) << i;
        EXPECT_EQ(after[i], before[i]) << i;
    }
    EXPECT_EQ(windowExtent.windowHeight, 0);
    restoreWindowSize();
}

TEST(Startup, LightZeroIsPositionalWithTheStatedColours)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    loadResources();
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    GLint localViewer = 0;
    glGetIntegerv(GL_LIGHT_MODEL_LOCAL_VIEWER, &localViewer);
    EXPECT_EQ(localViewer, 1);

    GLfloat position[4] = {};
    glGetLightfv(GL_LIGHT0, GL_POSITION, position);
    const GLfloat expectedPosition[4] = {10.0f, 3.0f, 0.0f, 1.0f};  // identity modelview: eye = world here
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(position[i], expectedPosition[i]) << i;
    for (GLenum colour : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR}) {
        GLfloat value[4] = {};
        glGetLightfv(GL_LIGHT0, colour, value);
        EXPECT_FLOAT_EQ(value[0], 0.8f);
        EXPECT_FLOAT_EQ(value[1], 0.8f);
        EXPECT_FLOAT_EQ(value[2], 0.8f);
        EXPECT_FLOAT_EQ(value[3], 1.0f);
    }
    EXPECT_FLOAT_EQ(lighting.fishMaterial.diffuse[0], 0.75f);
    EXPECT_FLOAT_EQ(lighting.sceneryMaterial.ambient[1], 0.8f);
}

TEST(Platform, PointerWarpAndQueryRoundTrip)
{
    const int targets[][2] = {{100, 50}, {320, 240}, {5, 470}};
    for (const auto& target : targets) {
        warpPointer(target[0], target[1]);
        PointerReading pointer{-1, -1, 0, 0};
        ASSERT_TRUE(readPointer(pointer));
        EXPECT_EQ(pointer.x, target[0]);
        EXPECT_EQ(pointer.y, target[1]);
    }
}

// Mouse look reads the pointer, then sends it back to the centre. A move another client makes in
// between must survive as an offset from the centre, not be overwritten by the warp.
TEST(Platform, PointerMovedByOffsetKeepsAMoveMadeSinceTheRead)
{
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const Window gameWindow = glXGetCurrentDrawable();
    warpPointer(300, 200);
    PointerReading read{-1, -1, 0, 0};
    ASSERT_TRUE(readPointer(read));
    XWarpPointer(other, None, gameWindow, 0, 0, 0, 0, 340, 190);
    XSync(other, False);
    movePointerBy(320 - read.x, 240 - read.y);
    PointerReading after{-1, -1, 0, 0};
    ASSERT_TRUE(readPointer(after));
    EXPECT_EQ(after.x, 360);
    EXPECT_EQ(after.y, 230);
    XCloseDisplay(other);
}

// A window moved by another client shifts the pointer within it by the move before the game's move
// callback can run. The frame that reads the pointer then must not turn the view by that shift, and
// mouse look starts afresh: the next frame centres the pointer, and the one after turns again.
TEST(MouseLook, AWindowMovedBeforeItsCallbackTurnsNothing)
{
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const Window gameWindow = glXGetCurrentDrawable();
    PointerReading start;
    ASSERT_TRUE(readPointer(start));
    // In a window of the size it was made with, mouse look starts at once.
    const WindowMode modeBefore = settings.windowMode;
    settings.windowMode = WindowMode::windowed;
    onReshape(testWindowWidth, testWindowHeight);
    resetMouseLook();
    const Camera cameraBefore = game.camera;
    updateMouseLook(true);  // centres the pointer
    updateMouseLook(true);  // turns by what moved since: nothing
    ASSERT_TRUE(clickCounts());
    const Camera centred = game.camera;

    XMoveWindow(other, gameWindow, start.windowLeft + 200, start.windowTop + 100);
    XSync(other, False);
    PointerReading moved;
    ASSERT_TRUE(readPointer(moved));
    ASSERT_EQ(moved.windowLeft, start.windowLeft + 200) << "the window did not move";
    updateMouseLook(true);
    EXPECT_EQ(game.camera.eye.x, centred.eye.x);
    EXPECT_EQ(game.camera.eye.y, centred.eye.y);
    EXPECT_EQ(game.camera.eye.z, centred.eye.z);
    EXPECT_FALSE(clickCounts()) << "a click right after the move still counted";
    updateMouseLook(true);
    PointerReading recentred;
    ASSERT_TRUE(readPointer(recentred));
    EXPECT_EQ(recentred.x, testWindowWidth / 2);
    EXPECT_EQ(recentred.y, testWindowHeight / 2);
    updateMouseLook(true);
    EXPECT_TRUE(clickCounts());
    EXPECT_EQ(game.camera.eye.x, centred.eye.x) << "turned by the move after starting afresh";

    XMoveWindow(other, gameWindow, start.windowLeft, start.windowTop);
    XSync(other, False);
    XCloseDisplay(other);
    game.camera = cameraBefore;
    settings.windowMode = modeBefore;
    resetMouseLook();
    restoreWindowSize();
}
