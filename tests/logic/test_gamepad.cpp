// The gamepad service against SDL's virtual pads: no hardware, no uinput. A pad plugged in is taken
// up, its sticks and buttons read back the right way round, and pulling it out lets it go.
#include "platform/gamepad.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {
// A virtual pad with the game controller's axes and buttons in SDL's own order, which SDL maps
// one to one.
struct VirtualPad {
    int deviceIndex = -1;
    SDL_Joystick* joystick = nullptr;

    VirtualPad()
    {
        deviceIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
        if (deviceIndex >= 0) joystick = SDL_JoystickOpen(deviceIndex);
    }
    void unplug()
    {
        if (joystick != nullptr) SDL_JoystickClose(joystick);
        joystick = nullptr;
        if (deviceIndex >= 0) SDL_JoystickDetachVirtual(deviceIndex);
        deviceIndex = -1;
    }
    ~VirtualPad() { unplug(); }
    void axis(SDL_GameControllerAxis which, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick, which, value); }
    void button(SDL_GameControllerButton which, bool down) { SDL_JoystickSetVirtualButton(joystick, which, down); }
};

class Gamepad : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(startGamepads(), ""); }
    void TearDown() override { stopGamepads(); }
};
}  // namespace

TEST_F(Gamepad, NoPadReadsAtRestAndUnplugged)
{
    const GamepadState state = pollGamepad();
    EXPECT_FALSE(state.connected);
    EXPECT_EQ(state.leftX, 0.0f);
    EXPECT_FALSE(state.buttonA || state.start || state.back);
}

TEST_F(Gamepad, APadPluggedInIsReadTheRightWayRound)
{
    VirtualPad pad;
    ASSERT_GE(pad.deviceIndex, 0) << SDL_GetError();
    ASSERT_NE(pad.joystick, nullptr) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(pad.deviceIndex)) << "a virtual pad counts as a game controller";
    // Left stick right and pushed up (SDL's y runs downwards); right stick left and pulled down.
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, -16384);
    pad.axis(SDL_CONTROLLER_AXIS_RIGHTY, 16384);
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    pad.button(SDL_CONTROLLER_BUTTON_START, true);
    GamepadState state = pollGamepad();
    ASSERT_TRUE(state.connected);
    EXPECT_FLOAT_EQ(state.leftX, 1.0f);
    EXPECT_FLOAT_EQ(state.leftY, 1.0f);
    EXPECT_NEAR(state.rightX, -0.5f, 1e-4f);
    EXPECT_NEAR(state.rightY, -0.5f, 1e-4f);
    EXPECT_TRUE(state.buttonA);
    EXPECT_TRUE(state.start);
    EXPECT_FALSE(state.back) << "Back was never pressed";

    // The next frame sees what changed since.
    pad.button(SDL_CONTROLLER_BUTTON_A, false);
    pad.button(SDL_CONTROLLER_BUTTON_START, false);
    pad.button(SDL_CONTROLLER_BUTTON_BACK, true);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    state = pollGamepad();
    EXPECT_FALSE(state.buttonA);
    EXPECT_FALSE(state.start);
    EXPECT_TRUE(state.back);
    EXPECT_FLOAT_EQ(state.leftX, 0.0f);
}

TEST_F(Gamepad, APadPulledOutIsLetGoAndANewOneTakenUp)
{
    {
        VirtualPad first;
        ASSERT_NE(first.joystick, nullptr) << SDL_GetError();
        first.button(SDL_CONTROLLER_BUTTON_A, true);
        ASSERT_TRUE(pollGamepad().connected);
        first.unplug();
        const GamepadState gone = pollGamepad();
        EXPECT_FALSE(gone.connected);
        EXPECT_FALSE(gone.buttonA) << "a pad let go leaves no button held";
    }
    VirtualPad second;
    ASSERT_NE(second.joystick, nullptr) << SDL_GetError();
    second.button(SDL_CONTROLLER_BUTTON_BACK, true);
    const GamepadState state = pollGamepad();
    EXPECT_TRUE(state.connected);
    EXPECT_TRUE(state.back) << "the pad plugged in mid-game is the one read";
}

TEST(GamepadStopped, ReadsAtRestWithoutStarting)
{
    EXPECT_FALSE(pollGamepad().connected);
}
