// Camera: mouse look, the tilt limit, turning keys and swimming with its collision probes.
#include "app/camera.h"

#include "app/keytable.h"
#include "app/picking.h"
#include "core/frame_clock.h"
#include "core/settings.h"
#include "game/carry_bubble.h"
#include "game/game_state.h"
#include "game/pyramid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {
constexpr int screenWidth = 1280;
constexpr int screenHeight = 720;

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedBubble = game.carryBubble;
        savedPyramid = game.pyramid;
        game.camera = Camera{};
        clearKeyTable();
        frameTime.frameDelta = 0.5f;
        windowExtent.windowWidth = screenWidth;
        windowExtent.windowHeight = screenHeight;
        // Far from every probe unless a test puts it in the way.
        game.carryBubble.x = game.carryBubble.y = game.carryBubble.z = 100.0f;
        game.pyramid.standingLevels = pyramidLevels;
        settings = Settings{};
    }
    void TearDown() override
    {
        settings = Settings{};
        game.carryBubble = savedBubble;
        game.pyramid = savedPyramid;
        clearKeyTable();
        frameTime.frameDelta = 0.0f;
    }

    static void place(Vec3f eye, Vec3f centre)
    {
        game.camera.eye = eye;
        game.camera.centre = centre;
    }
    static void hold(std::initializer_list<unsigned char> keys)
    {
        for (unsigned char key : keys) KeyTable[key] = 1;
    }
    static bool moved(const Camera& before)
    {
        return std::memcmp(&before.centre, &game.camera.centre, sizeof(Vec3f)) != 0 ||
               std::memcmp(&before.eye, &game.camera.eye, sizeof(Vec3f)) != 0;
    }

    CarryBubble savedBubble;
    Pyramid savedPyramid{Pyramid::WithoutMeshes{}};
};

TEST_F(CameraTest, MouseAtRestChangesNothing)
{
    struct Case {
        int width, height;
    };
    // Odd sizes halve in integers, so the centre pixel of a 1281 x 721 window is still (640, 360).
    for (const Case& c : {Case{1280, 720}, Case{1281, 721}, Case{640, 480}}) {
        game.camera = Camera{};
        windowExtent.windowWidth = c.width;
        windowExtent.windowHeight = c.height;
        turnByCursorOffset(c.width / 2, c.height / 2);
        EXPECT_FALSE(moved(Camera{})) << c.width << "x" << c.height;
        EXPECT_EQ(game.camera.heading, 0.0f);
    }
}

TEST_F(CameraTest, ThousandPixelsRightTurnsOneRadianRight)
{
    turnByCursorOffset(screenWidth / 2 + 1000, screenHeight / 2);
    // The eye swings from +z towards -x, so the view turns right.
    EXPECT_NEAR(game.camera.eye.x, -5.0f * std::sin(1.0f), 1e-5);
    EXPECT_NEAR(game.camera.eye.z, 5.0f * std::cos(1.0f), 1e-5);
    EXPECT_EQ(game.camera.eye.y, 0.0f);
    // 360 / 3.14, not 360 / pi (114.59).
    EXPECT_NEAR(game.camera.heading, -114.65f, 0.005f);
}

// The cameras of the four quarter-turn headings, reached by turning from the start as the mouse
// would, with the fish at the given place and the eye the given height above it.
std::vector<Camera> quarterTurnCameras(Vec3f fish, float eyeHeight)
{
    std::vector<Camera> cameras;
    for (int quarter = 0; quarter < 4; ++quarter) {
        game.camera = Camera{};
        game.camera.eye = {fish.x, fish.y + eyeHeight, fish.z + 5.0f};
        game.camera.centre = fish;
        orbitEye(static_cast<float>(quarter) * 1.5707964f);
        cameras.push_back(game.camera);
    }
    return cameras;
}

TEST_F(CameraTest, TheSameMouseMoveTiltsTheSameWayAtEveryHeading)
{
    struct Case {
        const char* what;
        Vec3f fish;
        float eyeHeight;  // above the fish before the move
        int mouseDy;      // pixels, downwards positive
    };
    const Case cases[] = {
        {"up 100 from level", {0.0f, 0.0f, 0.0f}, 0.0f, -100},
        {"down 200 from level", {0.0f, 0.0f, 0.0f}, 0.0f, 200},
        {"up 100 from above, fish elsewhere", {7.0f, 2.0f, -3.0f}, 1.0f, -100},
        {"down 150 from below, fish elsewhere", {-4.0f, 3.5f, 12.0f}, -1.5f, 150},
    };
    for (const Case& c : cases) {
        float heightAtStart = 0.0f;
        const std::vector<Camera> cameras = quarterTurnCameras(c.fish, c.eyeHeight);
        for (std::size_t quarter = 0; quarter < cameras.size(); ++quarter) {
            game.camera = cameras[quarter];
            turnByCursorOffset(screenWidth / 2, screenHeight / 2 + c.mouseDy);
            const float height = game.camera.eye.y - game.camera.centre.y;
            if (quarter == 0) heightAtStart = height;
            EXPECT_NEAR(height, heightAtStart, 1e-5) << c.what << ", heading " << quarter << " quarter turns";
            // The tilt moves the eye up or down only, so its horizontal distance stays 5.
            EXPECT_EQ(game.camera.eye.x, cameras[quarter].eye.x) << c.what;
            EXPECT_EQ(game.camera.eye.z, cameras[quarter].eye.z) << c.what;
            EXPECT_EQ(std::memcmp(&game.camera.centre, &cameras[quarter].centre, sizeof(Vec3f)), 0) << c.what;
        }
        // Mouse up raises the eye, so the view looks down; mouse down the other way. 0.001 rad a pixel.
        const float angle = -0.001f * static_cast<float>(c.mouseDy);
        const float expected = std::cos(angle) * c.eyeHeight + std::sin(angle) * 5.0f;
        EXPECT_NEAR(heightAtStart, expected, 1e-5) << c.what;
    }
}

TEST_F(CameraTest, AtTheStartHeadingTheTiltIsTheRotationAboutTheXAxisAsBefore)
{
    for (const float eyeHeight : {0.0f, 1.3f, -2.2f}) {
        for (const float angle : {-0.25f, -0.001f, 0.001f, 0.037f, 0.4f}) {
            place({0.0f, eyeHeight, 5.0f}, {0.0f, 0.0f, 0.0f});
            tiltEye(angle);
            // The y row of the rotation about the world x axis through the fish.
            EXPECT_EQ(game.camera.eye.y, std::cos(angle) * eyeHeight - std::sin(angle) * 5.0f) << eyeHeight << " " << angle;
        }
    }
}

TEST_F(CameraTest, TiltBeyondTwoAndAHalfIsTakenBackAtEveryHeading)
{
    struct Case {
        const char* what;
        float eyeHeight;
        int mouseDy;
    };
    const Case cases[] = {
        {"rising past +2.5", 2.4f, -100},
        {"sinking past -2.5", -2.4f, 100},
    };
    for (const Case& c : cases) {
        const std::vector<Camera> cameras = quarterTurnCameras({1.0f, 0.5f, 2.0f}, c.eyeHeight);
        for (std::size_t quarter = 0; quarter < cameras.size(); ++quarter) {
            game.camera = cameras[quarter];
            turnByCursorOffset(screenWidth / 2, screenHeight / 2 + c.mouseDy);
            const float height = game.camera.eye.y - game.camera.centre.y;
            EXPECT_LE(std::fabs(height), 2.5f) << c.what << ", heading " << quarter << " quarter turns";
            // The counter-tilt overshoots the start a little rather than stopping at the limit.
            EXPECT_LT(std::fabs(height), std::fabs(c.eyeHeight)) << c.what << ", heading " << quarter;
        }
    }
}

TEST_F(CameraTest, SensitivityScalesBothAnglesAndInversionFlipsOnlyTheTilt)
{
    struct Case {
        const char* what;
        float sensitivity;
        bool inverted;
        int right, up;  // pointer offset from the centre in pixels
        float turn;     // radians the view turns right
        float tilt;     // radians the eye swings up around the fish
    };
    const Case cases[] = {
        {"the default", 1.0f, false, 200, 100, 0.2f, 0.1f},
        {"two and a half times", 2.5f, false, 200, 100, 0.5f, 0.25f},
        {"half, inverted", 0.5f, true, 200, 100, 0.1f, -0.05f},
        {"inverted, pointer down", 1.0f, true, -300, -100, -0.3f, 0.1f},
    };
    for (const Case& c : cases) {
        game.camera = Camera{};
        settings.mouseSensitivity = c.sensitivity;
        settings.invertVerticalLook = c.inverted;
        turnByCursorOffset(screenWidth / 2 + c.right, screenHeight / 2 - c.up);
        EXPECT_NEAR(game.camera.eye.x, -5.0f * std::sin(c.turn), 1e-5) << c.what;
        EXPECT_NEAR(game.camera.eye.y, 5.0f * std::sin(c.tilt), 1e-5) << c.what;
    }
    // Taken back the same way round: inverted, a pointer moved down far lifts the eye past the limit.
    game.camera = Camera{};
    game.camera.eye.y = 2.4f;
    settings.invertVerticalLook = true;
    turnByCursorOffset(screenWidth / 2, screenHeight / 2 + 100);
    EXPECT_LT(game.camera.eye.y, 2.4f);
}

TEST_F(CameraTest, TurnKeysTurnAndCancelTogether)
{
    struct Case {
        const char* what;
        std::initializer_list<unsigned char> keys;
        int expectedSide;  // sign of eye.x afterwards: 'a' swings the eye to +x (turns left)
    };
    const Case cases[] = {
        {"a turns left", {'a'}, 1},
        {"d turns right", {'d'}, -1},
        {"a and d cancel", {'a', 'd'}, 0},
    };
    for (const Case& c : cases) {
        game.camera = Camera{};
        clearKeyTable();
        hold(c.keys);
        updateMovement();
        if (c.expectedSide == 0) {
            EXPECT_NEAR(game.camera.eye.x, 0.0f, 1e-6) << c.what;
            EXPECT_NEAR(game.camera.heading, 0.0f, 1e-4) << c.what;
        } else {
            EXPECT_NEAR(game.camera.eye.x, c.expectedSide * 5.0f * std::sin(0.2f), 1e-5) << c.what;
            EXPECT_EQ(game.camera.heading > 0.0f, c.expectedSide > 0) << c.what;
        }
    }
}

TEST_F(CameraTest, SwimmingIsRefusedWhenTheBubbleIsInTheWay)
{
    struct Case {
        const char* what;
        unsigned char key;
        float bubbleZ;
        bool moves;
    };
    // The eye looks along -z from +5, so the forward probe is (0, 0, -1) and the backward one (0, 0, 1).
    const Case cases[] = {
        {"w with the bubble one unit ahead", 'w', -1.0f, false},
        {"s with the bubble one unit behind", 's', 1.0f, false},
        {"w with the bubble exactly 0.5 from the probe", 'w', -1.5f, false},
        {"w with the bubble 0.6 from the probe", 'w', -1.6f, true},
        {"s with the bubble ahead", 's', -1.0f, true},
    };
    for (const Case& c : cases) {
        game.camera = Camera{};
        clearKeyTable();
        game.carryBubble.x = 0.0f;
        game.carryBubble.y = 0.0f;
        game.carryBubble.z = c.bubbleZ;
        hold({c.key});
        updateMovement();
        EXPECT_EQ(moved(Camera{}), c.moves) << c.what;
        if (c.moves) {
            EXPECT_NEAR(game.camera.centre.z, c.key == 'w' ? -1.0f : 1.0f, 1e-6) << c.what;
        }
    }
}

TEST_F(CameraTest, PyramidLevelsStopTheProbe)
{
    struct Case {
        const char* what;
        Vec3f probe;  // the fish swims along -z, so the probe is one unit in front of it
        int standingLevels;
        bool moves;
    };
    const Case cases[] = {
        {"short of the bottom level", {5.0f, 0.0f, 9.6f}, 10, true},
        {"on the bottom level's face", {5.0f, 0.0f, 9.5f}, 10, false},
        {"inside level 8", {9.0f, 4.0f, 5.0f}, 10, false},
        {"level 8 cleared by matching", {9.0f, 4.0f, 5.0f}, 8, true},
        // Level 1 shares level 0's height; at half a unit per level it would block here.
        {"above level 1 with integer halving", {5.0f, 0.8f, 5.0f}, 10, true},
        {"beside the pyramid", {2.0f, 0.0f, 5.0f}, 10, true},
    };
    for (const Case& c : cases) {
        const Vec3f centre{c.probe.x, c.probe.y, c.probe.z + 1.0f};
        place({centre.x, centre.y, centre.z + 5.0f}, centre);
        const Camera before = game.camera;
        clearKeyTable();
        game.pyramid.standingLevels = c.standingLevels;
        hold({'w'});
        updateMovement();
        EXPECT_EQ(moved(before), c.moves) << c.what;
    }
}

TEST_F(CameraTest, BelowTheFloorTheFishSwimsLevel)
{
    struct Case {
        const char* what;
        float eyeY;
        bool rises;  // whether centre.y changes
    };
    // Looking down from above puts the probe below y = 0; looking up from below keeps it above.
    const Case cases[] = {
        {"looking down", 5.0f, false},
        {"looking up", -5.0f, true},
    };
    for (const Case& c : cases) {
        place({0.0f, c.eyeY, 5.0f}, {0.0f, 0.0f, 0.0f});
        clearKeyTable();
        hold({'w'});
        updateMovement();
        EXPECT_NEAR(game.camera.centre.z, -1.0f, 1e-6) << c.what;
        EXPECT_EQ(game.camera.centre.y != 0.0f, c.rises) << c.what;
        EXPECT_EQ(game.camera.eye.y != c.eyeY, c.rises) << c.what;
    }
}

TEST_F(CameraTest, XMakesTheBubbleVanishAndClearsThePyramid)
{
    game.carryBubble.radius = 0.5f;
    hold({'x'});
    updateMovement();
    updateMovement();
    EXPECT_EQ(game.carryBubble.radius, 0.0f);
    EXPECT_TRUE(game.pyramid.cleared);
    EXPECT_TRUE(game.pyramid.endSequence);
    EXPECT_EQ(game.pyramid.countLiveBubbles(), 0);
    EXPECT_EQ(game.pyramid.standingLevels, 0);
    EXPECT_FALSE(moved(Camera{}));
    EXPECT_FALSE(game.carryBubble.carried);

    // Where the bottom level stood the fish now swims freely.
    clearKeyTable();
    place({5.0f, 0.0f, 15.5f}, {5.0f, 0.0f, 10.5f});
    hold({'w'});
    const Camera before = game.camera;
    updateMovement();
    EXPECT_TRUE(moved(before));
}

// X with the bubble carried lets it go as the clearing drop does: gone and not carried, so the next
// click picks rather than drops, and the gone bubble cannot be taken again to drop on the empty pyramid.
TEST_F(CameraTest, XWhileCarryingLetsTheBubbleGo)
{
    game.carryBubble.radius = 0.5f;
    game.carryBubble.carried = true;
    hold({'x'});
    updateMovement();
    clearKeyTable();
    EXPECT_EQ(game.carryBubble.radius, 0.0f);
    EXPECT_FALSE(game.carryBubble.carried);
    // A pick frame with the gone bubble right before the eye.
    std::vector<std::uint32_t> hits(selectionBufferWords, 0u);
    hits[0] = 1;
    hits[1] = hits[2] = 0xFFFF0000u;
    hits[3] = bubbleSelectionName;
    ::testing::internal::CaptureStdout();
    processHits(1, hits.data());
    ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(game.carryBubble.carried);
    EXPECT_EQ(game.pyramid.countLiveBubbles(), 0);
}

// The fish at (9, 0, startZ) facing -z, towards the pyramid's bottom level whose box ends at z 9.5.
void swimTowardsPyramid(float startZ, float delta, int frames)
{
    game.camera = Camera{};
    game.camera.eye = {9.0f, 0.0f, startZ + 5.0f};
    game.camera.centre = {9.0f, 0.0f, startZ};
    clearKeyTable();
    KeyTable['w'] = 1;
    frameTime.frameDelta = delta;
    for (int frame = 0; frame < frames; ++frame) updateMovement();
}

TEST_F(CameraTest, ALongFrameStopsAtTheLevelBoxesAsShortFramesDo)
{
    swimTowardsPyramid(15.0f, 0.01f, 400);  // a fast machine: four seconds in short frames
    const float shortFramesStop = game.camera.centre.z;
    swimTowardsPyramid(15.0f, 4.0f, 1);     // one slow frame of four seconds: eight units at once
    const float longFrameStop = game.camera.centre.z;

    EXPECT_GT(shortFramesStop, 9.5f);
    EXPECT_GT(longFrameStop, 9.5f) << "the fish ended inside the bottom level";
    EXPECT_NEAR(longFrameStop, shortFramesStop, 1.0f);
    EXPECT_FLOAT_EQ(game.camera.eye.z - game.camera.centre.z, 5.0f);

    // Not stuck: it can back away, and swimming on is still refused.
    clearKeyTable();
    KeyTable['s'] = 1;
    frameTime.frameDelta = 0.5f;
    updateMovement();
    EXPECT_GT(game.camera.centre.z, longFrameStop);
    const Camera backedOff = game.camera;
    clearKeyTable();
    KeyTable['w'] = 1;
    frameTime.frameDelta = 4.0f;
    updateMovement();
    EXPECT_GT(game.camera.centre.z, 9.5f);
    EXPECT_LT(game.camera.centre.z, backedOff.centre.z);
}

TEST_F(CameraTest, ShortFramesFromOutsideStopAtTheLastStepBeforeTheProbeEntersALevel)
{
    struct Case {
        const char* what;
        float startZ;
        int standingLevels;
        float faceZ;  // the first box face the probe meets along -z
    };
    // At 0.01 s a frame the fish swims 0.02 units; the probe looks one unit ahead and is tested
    // before each step, so the last step taken puts it on the face or at most one step inside.
    const Case cases[] = {
        {"the bottom level", 15.0f, 10, 9.5f},
        {"the trap's level 6 box from beside the pyramid, levels 6 to 9 standing", 10.0f, 10, 6.5f},
    };
    for (const Case& c : cases) {
        game.pyramid.standingLevels = c.standingLevels;
        game.camera = Camera{};
        const float y = c.faceZ < 9.0f ? 3.0f : 0.0f;
        game.camera.eye = {9.0f, y, c.startZ + 5.0f};
        game.camera.centre = {9.0f, y, c.startZ};
        clearKeyTable();
        hold({'w'});
        frameTime.frameDelta = 0.01f;
        for (int frame = 0; frame < 1000; ++frame) updateMovement();
        const float probeZ = game.camera.centre.z - 1.0f;
        EXPECT_LE(probeZ, c.faceZ) << c.what;
        EXPECT_GT(probeZ + 0.02f, c.faceZ - 1e-4f) << c.what;
    }
}

// Levels 6 to 9 gone, the fish hovers at (9, 3, 4) where level 6 stood. A drop that removes
// nothing refills a level-7 hole; a second drop from the fish's place refills the level-6 hole
// beneath it and removes a group of three. Eight levels stand again around the fish.
TEST_F(CameraTest, AFishCaughtInsideLevelsThatStandAgainCanSwimOut)
{
    game.pyramid = Pyramid{Pyramid::WithoutMeshes{}};
    for (Wavorin::PyramidBubble& bubble : game.pyramid.bubbles) {
        const bool underTheFish = bubble.y == 2.5f && (bubble.x == 3.5f || bubble.x == 4.5f) && bubble.z == 3.5f;
        bubble.colour = bubble.y >= 3.0f ? 0 : underTheFish ? 3 : 1;
    }
    game.pyramid.recountStandingLevels();
    ASSERT_EQ(game.pyramid.standingLevels, 6);

    ASSERT_NE(game.pyramid.dropOnPyramid(10.5f, 3.4f, 5.5f, 2)[0], -1.0f);
    EXPECT_EQ(game.pyramid.standingLevels, 8) << "a placement alone raised the standing levels";
    ASSERT_NE(game.pyramid.dropOnPyramid(9.0f, 3.0f, 4.0f, 3)[0], -1.0f);
    ASSERT_EQ(game.pyramid.countLiveBubbles(), 25 + 36 + 49 + 64 + 81 + 100 - 2 + 1);
    ASSERT_EQ(game.pyramid.standingLevels, 8);

    for (int heading = 0; heading < 8; ++heading) {
        for (unsigned char key : {'w', 's'}) {
            const float angle = static_cast<float>(heading) * 0.785398f;
            place({9.0f + 5.0f * std::sin(angle), 3.0f, 4.0f + 5.0f * std::cos(angle)}, {9.0f, 3.0f, 4.0f});
            const Camera before = game.camera;
            clearKeyTable();
            hold({key});
            frameTime.frameDelta = 0.05f;
            updateMovement();
            EXPECT_TRUE(moved(before)) << key << " refused in heading " << heading;
        }
    }

    // Swimming on straight out of the pyramid works to the end, and back in it stops outside.
    place({9.0f, 3.0f, 9.0f}, {9.0f, 3.0f, 4.0f});
    clearKeyTable();
    hold({'s'});
    frameTime.frameDelta = 0.05f;
    for (int frame = 0; frame < 100; ++frame) updateMovement();
    EXPECT_GT(game.camera.centre.z, 10.0f);
    clearKeyTable();
    hold({'w'});
    for (int frame = 0; frame < 200; ++frame) updateMovement();
    EXPECT_GT(game.camera.centre.z, 7.4f) << "the fish swam into level 6 from outside";
    EXPECT_LT(game.camera.centre.z, 7.5f) << "stopped short";
}

TEST_F(CameraTest, AStepWithinTheProbesReachMovesExactlyAsOneMove)
{
    // The eye is sqrt(26) from the fish, so 0.49 s of swimming is just within the probe's one unit.
    const Vec3f eye{3.5f, 0.0f, 4.2f};
    const Vec3f centre{0.5f, 1.0f, 0.2f};
    for (float delta : {0.016f, 0.1f, 0.3f, 0.49f}) {
        for (unsigned char key : {'w', 's'}) {
            place(eye, centre);
            const float sign = key == 'w' ? 1.0f : -1.0f;
            moveAlongView(sign * 0.4f * delta, true);
            const Camera expected = game.camera;

            place(eye, centre);
            clearKeyTable();
            hold({key});
            frameTime.frameDelta = delta;
            updateMovement();
            EXPECT_FALSE(moved(expected)) << key << " for " << delta << " s";
        }
    }
}

TEST(MouseLook, TakesNoTurnUntilTheWindowFillsTheScreenAndThePointerWasCentred)
{
    struct Step {
        int windowWidth, windowHeight;
        MouseLookStep expected;
    };
    struct Case {
        const char* what;
        int screenWidth, screenHeight, createdWidth, createdHeight;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"no size reported yet, then the created size, then full screen, then resized",
         1280, 720, 300, 300,
         {{0, 0, MouseLookStep::wait},
          {300, 300, MouseLookStep::wait},
          {1280, 720, MouseLookStep::centrePointer},
          {1280, 720, MouseLookStep::turn},
          {300, 300, MouseLookStep::centrePointer},
          {300, 300, MouseLookStep::turn}}},
        {"full screen reported first", 1280, 720, 300, 300,
         {{1280, 720, MouseLookStep::centrePointer}, {1280, 720, MouseLookStep::turn}}},
        {"created at the screen's size", 1280, 720, 1280, 720, {{1280, 720, MouseLookStep::centrePointer}}},
        {"one monitor of two", 3840, 1080, 300, 300,
         {{300, 300, MouseLookStep::wait}, {1920, 1080, MouseLookStep::centrePointer}}},
    };
    for (const Case& c : cases) {
        resetMouseLook();
        for (const Step& step : c.steps) {
            windowExtent.windowWidth = step.windowWidth;
            windowExtent.windowHeight = step.windowHeight;
            EXPECT_EQ(nextMouseLookStep(c.screenWidth, c.screenHeight, c.createdWidth, c.createdHeight, true),
                      step.expected)
                << c.what << " at " << step.windowWidth << "x" << step.windowHeight;
        }
    }
    resetMouseLook();
    windowExtent.windowWidth = windowExtent.windowHeight = 0;
}

TEST(MouseLook, RunsOnlyWithTheFocusAndStartsAfreshWhenTheFocusComesBackOrTheWindowChanged)
{
    enum class Event { focusedFrame, unfocusedFrame, moved };
    struct Step {
        Event event;
        MouseLookStep expected;  // for frames only
        bool clickCounts;        // a click after this step
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const Step centred{Event::focusedFrame, MouseLookStep::centrePointer, false};
    const Step turned{Event::focusedFrame, MouseLookStep::turn, true};
    const Step waited{Event::unfocusedFrame, MouseLookStep::wait, false};
    const Case cases[] = {
        {"started without the focus", {waited, waited, centred, turned, turned}},
        {"focus lost and back", {centred, turned, waited, waited, centred, turned}},
        {"focus lost for one frame", {centred, turned, waited, centred, turned}},
        {"moved or minimised and restored", {centred, turned, {Event::moved, MouseLookStep::wait, false}, centred, turned}},
        {"moved while without the focus", {centred, turned, waited, {Event::moved, MouseLookStep::wait, false}, centred, turned}},
    };
    windowExtent.windowWidth = screenWidth;
    windowExtent.windowHeight = screenHeight;
    for (const Case& c : cases) {
        resetMouseLook();
        int index = 0;
        for (const Step& step : c.steps) {
            if (step.event == Event::moved) {
                restartMouseLook();
            } else {
                EXPECT_EQ(nextMouseLookStep(screenWidth, screenHeight, 300, 300, step.event == Event::focusedFrame),
                          step.expected)
                    << c.what << ", step " << index;
            }
            EXPECT_EQ(clickCounts(), step.clickCounts) << c.what << ", click after step " << index;
            ++index;
        }
    }
    resetMouseLook();
    windowExtent.windowWidth = windowExtent.windowHeight = 0;
}
}  // namespace

namespace {
// The left stick at full tilt moves exactly as its keys do, a share of it that share of the way,
// and the keys' probes stop it as they stop the keys.
TEST_F(CameraTest, StickSharesMoveAsTheirKeysDoAtMostAsFast)
{
    struct Case {
        const char* what;
        float swim, turn;
        std::initializer_list<unsigned char> keys;  // what full tilt stands for
    };
    const Case cases[] = {
        {"forwards", 1.0f, 0.0f, {'w'}},
        {"backwards", -1.0f, 0.0f, {'s'}},
        {"right", 0.0f, 1.0f, {'d'}},
        {"left", 0.0f, -1.0f, {'a'}},
        {"left and forwards", 1.0f, -1.0f, {'a', 'w'}},
    };
    for (const Case& c : cases) {
        game.camera = Camera{};
        orbitEye(0.3f);  // off the start heading, so x and z both move
        const Camera start = game.camera;
        clearKeyTable();
        hold(c.keys);
        updateMovement();
        const Camera byKeys = game.camera;
        clearKeyTable();
        game.camera = start;
        swimAndTurnByShares(c.swim, c.turn);
        EXPECT_NEAR(game.camera.eye.x, byKeys.eye.x, 1e-5) << c.what;
        EXPECT_NEAR(game.camera.eye.z, byKeys.eye.z, 1e-5) << c.what;
        EXPECT_NEAR(game.camera.centre.x, byKeys.centre.x, 1e-5) << c.what;
        EXPECT_NEAR(game.camera.centre.z, byKeys.centre.z, 1e-5) << c.what;
        EXPECT_NEAR(game.camera.heading, byKeys.heading, 1e-3) << c.what;
        EXPECT_TRUE(moved(start)) << c.what;
    }
    // Half a push swims half as far and turns half as much; more than full tilt is no faster.
    game.camera = Camera{};
    swimAndTurnByShares(0.5f, 0.0f);
    EXPECT_NEAR(game.camera.centre.z, -0.5f * 0.4f * 0.5f * 5.0f, 1e-5);
    game.camera = Camera{};
    swimAndTurnByShares(3.0f, 0.0f);
    EXPECT_NEAR(game.camera.centre.z, -0.4f * 0.5f * 5.0f, 1e-5);
    game.camera = Camera{};
    swimAndTurnByShares(0.0f, 0.5f);
    EXPECT_NEAR(game.camera.eye.x, -5.0f * std::sin(0.1f), 1e-5);
    // The bubble a unit ahead stops the stick as it stops W; a stopped world moves nothing.
    game.camera = Camera{};
    game.carryBubble.x = 0.0f;
    game.carryBubble.y = 0.0f;
    game.carryBubble.z = -1.0f;
    Camera before = game.camera;
    swimAndTurnByShares(1.0f, 0.0f);
    EXPECT_FALSE(moved(before));
    game.carryBubble.z = 100.0f;
    setPausedByKey(true, 0.0f);
    frameTime.frameDelta = 0.5f;
    before = game.camera;
    swimAndTurnByShares(1.0f, 1.0f);
    setPausedByKey(false, 0.0f);
    EXPECT_FALSE(moved(before));
}

// The look the right stick asks for turns the view as the same angles of mouse look do.
TEST_F(CameraTest, TurnViewIsMouseLooksTurn)
{
    const int offsets[][2] = {{300, 0}, {-250, 0}, {0, 200}, {0, -200}, {120, -90}, {0, 2600}};
    for (const auto& offset : offsets) {
        game.camera = Camera{};
        orbitEye(1.1f);
        const Camera start = game.camera;
        turnByCursorOffset(screenWidth / 2 + offset[0], screenHeight / 2 + offset[1]);
        const Camera byMouse = game.camera;
        game.camera = start;
        // A cursor to the right turns the view right, one further down tilts as the mouse moved down.
        turnView(-offset[0] / 1000.0f, -offset[1] / 1000.0f);
        EXPECT_NEAR(game.camera.eye.x, byMouse.eye.x, 1e-5) << offset[0] << "," << offset[1];
        EXPECT_NEAR(game.camera.eye.y, byMouse.eye.y, 1e-5) << offset[0] << "," << offset[1];
        EXPECT_NEAR(game.camera.eye.z, byMouse.eye.z, 1e-5) << offset[0] << "," << offset[1];
        EXPECT_TRUE(moved(start));
    }
}
}  // namespace
