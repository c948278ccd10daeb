// Picking: what is taken, from how far, and what a pick leaves behind, on any renderer.
#include "app/camera.h"
#include "app/frame.h"
#include "app/keytable.h"
#include "app/picking.h"
#include "game/carry_bubble.h"
#include "game/game_state.h"
#include "game/particles.h"
#include "gl/gl_test_window.h"
#include "platform/pointer.h"
#include "render/bubble_draw.h"
#include "render/drawing_state.h"
#include "render/particle_draw.h"

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>
// After the test framework, whose names the X headers' macros would replace.
#include <GL/glx.h>
#include <X11/Xutil.h>

#include <cstring>
#include <string>

namespace {
constexpr int centreX = testWindowWidth / 2;
constexpr int centreY = testWindowHeight / 2;

struct NamedSphere {
    GLuint name;
    float distance;  // in front of the eye, along the view
};

// One pick frame through the game's own picking projection, looking down -z from the origin.
std::string pickSpheres(std::initializer_list<NamedSphere> spheres, int& hits)
{
    glViewport(0, 0, testWindowWidth, testWindowHeight);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    std::uint32_t buffer[selectionBufferWords];
    beginPickFrame(centreX, centreY, buffer);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, 0.0, 0.0, 0.0, -1.0, 0.0, 1.0, 0.0);
    for (const NamedSphere& sphere : spheres) {
        glPushMatrix();
        glTranslatef(0.0f, 0.0f, -sphere.distance);
        loadSelectionName(sphere.name);
        drawBubbleSphere(0.5f);
        glPopMatrix();
    }
    hits = endPickFrame();
    ::testing::internal::CaptureStdout();
    processHits(hits, buffer);
    glMatrixMode(GL_MODELVIEW);
    return ::testing::internal::GetCapturedStdout();
}

struct PickCase {
    const char* name;
    NamedSphere sphere;
    bool taken;
};

TEST(Picking, OnlyTheBubbleWithinReachOfTheEyeIsTaken)
{
    const PickCase cases[] = {
        {"bubble 1.5 beyond the fish", {10, 6.5f}, true},
        {"bubble just past the fish", {10, 5.5f}, true},
        {"bubble 8 from the eye", {10, 8.0f}, false},
        {"the fish itself", {1, 5.0f}, false},
        {"scenery close by", {0, 3.0f}, false},
    };
    const float savedRadius = game.carryBubble.radius;
    game.carryBubble.radius = 0.5f;  // the lying bubble's size, as drawn
    for (const PickCase& pickCase : cases) {
        SCOPED_TRACE(pickCase.name);
        game.carryBubble.carried = false;
        int hits = 0;
        const std::string printed = pickSpheres({pickCase.sphere}, hits);
        EXPECT_EQ(hits, 1);
        EXPECT_EQ(printed.rfind("-> 1 hits\nNumber: 1, Min Z: -", 0), 0u) << printed;
        EXPECT_NE(printed.find("Name on stack: " + std::to_string(pickCase.sphere.name) + "\n"), std::string::npos);
        EXPECT_EQ(printed.find("----> TAKE IT ! \n") != std::string::npos, pickCase.taken) << printed;
        EXPECT_EQ(game.carryBubble.carried, pickCase.taken);
    }
    game.carryBubble.radius = savedRadius;
    game.carryBubble.carried = false;
}

TEST(Picking, MoreRecordsThanTheBufferHoldsAreNotExamined)
{
    game.carryBubble.carried = false;
    int hits = 0;
    const std::string printed = pickSpheres(
        {{10, 6.0f}, {0, 6.0f}, {10, 6.0f}, {0, 6.0f}, {10, 6.0f}, {0, 6.0f}, {10, 6.0f}, {0, 6.0f}, {10, 6.0f},
         {0, 6.0f}, {10, 6.0f}, {0, 6.0f}, {10, 6.0f}, {0, 6.0f}, {10, 6.0f}, {0, 6.0f}, {10, 6.0f}, {0, 6.0f}},
        hits);
    EXPECT_EQ(hits, -1);
    EXPECT_EQ(printed, "-> -1 hits\n");
    EXPECT_FALSE(game.carryBubble.carried);
}

// The colour the window shows at (x, y) from the bottom left, as the X server holds it.
unsigned long shownAt(int x, int y)
{
    glFinish();
    Display* display = glXGetCurrentDisplay();
    XSync(display, False);
    XImage* image = XGetImage(display, glXGetCurrentDrawable(), x, testWindowHeight - 1 - y, 1, 1, AllPlanes, ZPixmap);
    const unsigned long pixel = image == nullptr ? 0ul : XGetPixel(image, 0, 0) & 0xFFFFFFul;
    if (image != nullptr) XDestroyImage(image);
    return pixel;
}

// The whole game frame as a pick, with the fish 5 units ahead of the eye as in play.
class PickAtTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedBubble = game.carryBubble;
        savedCamera = game.camera;
        clearKeyTable();
        onReshape(testWindowWidth, testWindowHeight);
        if (game.glowEmitter == nullptr) createParticleSystems();
        game.camera = Camera{};
        game.camera.eye = {0.0f, 0.0f, 5.0f};
        game.camera.centre = {0.0f, 0.0f, 0.0f};
        warpPointer(centreX, centreY);  // no mouse-look turn during the pick
        initCarryBubble(0.0f, 0.0f, 0.0f);
        setBubbleColour(2);
    }
    void TearDown() override
    {
        game.carryBubble = savedBubble;
        game.camera = savedCamera;
    }

    std::string pickCentre()
    {
        glMatrixMode(GL_PROJECTION);
        GLfloat before[16] = {};
        glGetFloatv(GL_PROJECTION_MATRIX, before);
        glMatrixMode(GL_MODELVIEW);
        // A red picture on show and a blue one behind it: a pick that swapped would show the blue,
        // one that cleared and swapped the green clear colour.
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glutSwapBuffers();
        EXPECT_EQ(shownAt(centreX, centreY), 0xFF0000ul);
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        ::testing::internal::CaptureStdout();
        pickAt(centreX, centreY);
        const std::string printed = ::testing::internal::GetCapturedStdout();
        EXPECT_FALSE(frameMarks.pickFrame);
        for (const auto& at : {std::pair<int, int>{centreX, centreY}, std::pair<int, int>{5, 5}})
            EXPECT_EQ(shownAt(at.first, at.second), 0xFF0000ul) << "at " << at.first << ", " << at.second;

        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
        glGetIntegerv(GL_RENDER_MODE, &mode);
        EXPECT_EQ(mode, GL_RENDER);
        GLfloat after[16] = {};
        glGetFloatv(GL_PROJECTION_MATRIX, after);
        for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(after[i], before[i]) << "projection entry " << i;
        return printed;
    }

    CarryBubble savedBubble;
    Camera savedCamera;
};

TEST_F(PickAtTest, ABubbleJustBeyondTheFishIsTaken)
{
    game.carryBubble.z = -1.5f;
    const std::string printed = pickCentre();
    EXPECT_NE(printed.find("Name on stack: 10\n----> TAKE IT ! \n"), std::string::npos) << printed;
    EXPECT_TRUE(game.carryBubble.carried);
}

TEST_F(PickAtTest, ABubbleEightUnitsFromTheEyeIsListedButNotTaken)
{
    game.carryBubble.z = -3.0f;
    const std::string printed = pickCentre();
    EXPECT_NE(printed.find("Name on stack: 10\n"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("TAKE IT"), std::string::npos) << printed;
    EXPECT_FALSE(game.carryBubble.carried);
}
}  // namespace
