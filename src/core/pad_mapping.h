// What a gamepad's sticks ask of the fish and the camera each frame: the left stick swims and turns
// as W, S, A and D do, the right stick looks around as the mouse does.
#pragma once

#include "core/settings.h"
#include "platform/gamepad.h"

// A stick at rest reads a little off centre; within this much of the centre it counts as let go.
constexpr float stickDeadZone = 0.25f;
// The right stick fully tilted at pad-look-sensitivity 1 turns the view this fast.
constexpr float padLookRadiansPerSecond = 2.0f;

// The left stick's share of the keys' speeds, each from -1 to 1: swim forwards (+) or backwards
// (-) as W and S, turn right (+) or left (-) as D and A. Beyond the dead zone the share grows from
// 0 to 1 at full tilt, so a small push swims slowly and none outruns the keys.
struct PadMove {
    float swim = 0.0f;
    float turn = 0.0f;
};
PadMove padMove(const GamepadState& pad);

// One frame of right-stick look, as the mouse's offsets are: left is the angle the view turns left
// and up the angle it tilts as a mouse moved up would, both in radians. The rate is per second, so
// the frame's length scales it and the frame rate does not change how far a held stick looks.
struct PadLook {
    float left = 0.0f;
    float up = 0.0f;
};
PadLook padLook(const GamepadState& pad, float frameSeconds, const Settings& chosen);
