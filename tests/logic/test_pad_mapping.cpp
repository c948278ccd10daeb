// The sticks' mapping: dead zones, speeds up to the keys', and right-stick look in the mouse's terms
// at a rate per second.
#include "core/pad_mapping.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// A connected pad with its stick readings set directly. The right stick rests at centre unless a
// test moves it, so the movement tests pass only two values.
GamepadState pad(float leftX, float leftY, float rightX = 0.0f, float rightY = 0.0f)
{
    GamepadState state;
    state.connected = true;
    state.leftX = leftX;
    state.leftY = leftY;
    state.rightX = rightX;
    state.rightY = rightY;
    return state;
}
}  // namespace

TEST(PadMove, DeadZoneThenEvenlyUpToTheKeysSpeed)
{
    struct Case {
        float stick;
        float share;
    };
    // The 0.625 row fixes the slope: with a dead zone of 0.25, (0.625 - 0.25) / (1 - 0.25) = 0.5.
    // Speed therefore starts from zero at the zone's edge instead of jumping, and the negative
    // rows want the same size with the sign kept.
    const Case cases[] = {
        {0.0f, 0.0f},     {0.1f, 0.0f},  {stickDeadZone, 0.0f}, {-stickDeadZone, 0.0f},
        {0.625f, 0.5f},   {-0.625f, -0.5f}, {1.0f, 1.0f},        {-1.0f, -1.0f},
        {1.2f, 1.0f},  // a stick reading past its end never outruns the keys
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(padMove(pad(0.0f, c.stick)).swim, c.share, 1e-5f) << "swim at " << c.stick;
        EXPECT_NEAR(padMove(pad(c.stick, 0.0f)).turn, c.share, 1e-5f) << "turn at " << c.stick;
    }
}

TEST(PadMove, UpSwimsForwardsRightTurnsRightAndEachAxisAlone)
{
    // The sideways 0.2 lies within its own axis's dead zone, so the turn must be exactly zero. A
    // circular dead zone would fail here, because the whole deflection, about 1.02, is far outside
    // it.
    const PadMove forwardRight = padMove(pad(0.2f, 1.0f));
    EXPECT_FLOAT_EQ(forwardRight.swim, 1.0f) << "pushed up is W";
    EXPECT_EQ(forwardRight.turn, 0.0f) << "a little to the side while swimming ahead is no turn";
    const PadMove backLeft = padMove(pad(-1.0f, -1.0f));
    EXPECT_FLOAT_EQ(backLeft.swim, -1.0f) << "pulled down is S";
    EXPECT_FLOAT_EQ(backLeft.turn, -1.0f) << "to the left is A";
    // Both axes stay at full deflection, so only the connected flag can bring the results to zero.
    GamepadState unplugged = pad(1.0f, 1.0f);
    unplugged.connected = false;
    EXPECT_EQ(padMove(unplugged).swim, 0.0f);
    EXPECT_EQ(padMove(unplugged).turn, 0.0f);
}

TEST(PadLook, TurnsAndTiltsAsTheMouseDoes)
{
    const Settings chosen;
    // The mouse moved right turns the view right: its offset to the left is negative. So is the stick's.
    const PadLook right = padLook(pad(0.0f, 0.0f, 1.0f, 0.0f), 0.5f, chosen);
    EXPECT_FLOAT_EQ(right.left, -padLookRadiansPerSecond * 0.5f);
    EXPECT_EQ(right.up, 0.0f);
    const PadLook up = padLook(pad(0.0f, 0.0f, 0.0f, 1.0f), 0.5f, chosen);
    EXPECT_FLOAT_EQ(up.up, padLookRadiansPerSecond * 0.5f) << "stick up tilts as the mouse moved up";
    EXPECT_EQ(up.left, 0.0f);
    Settings inverted;
    inverted.invertVerticalLook = true;
    EXPECT_FLOAT_EQ(padLook(pad(0.0f, 0.0f, 0.0f, 1.0f), 0.5f, inverted).up, -padLookRadiansPerSecond * 0.5f)
        << "inverted vertical look inverts the stick as it does the mouse";
    // Full deflection on both axes has length 1.41 and is held to 1, which leaves each axis 0.7071
    // of the rate. A push to the left makes the left offset positive.
    EXPECT_FLOAT_EQ(padLook(pad(0.0f, 0.0f, -1.0f, -1.0f), 0.5f, inverted).left,
                    padLookRadiansPerSecond * 0.5f * 0.70710678f)
        << "inverting the tilt leaves the turn alone";
}

TEST(PadLook, DeadZoneIsACircleAndSensitivityScales)
{
    const Settings chosen;
    // Both axes within the circle, though the stick is off centre.
    const PadLook rest = padLook(pad(0.0f, 0.0f, 0.17f, -0.17f), 1.0f, chosen);
    // The deflection's length is sqrt(0.17 * 0.17 * 2), about 0.24, just under the dead zone's
    // 0.25.
    EXPECT_EQ(rest.left, 0.0f);
    EXPECT_EQ(rest.up, 0.0f);
    // Half way beyond the dead zone along a diagonal: half the rate, shared by the two axes.
    const float half = (1.0f + stickDeadZone) / 2.0f;
    // Here half is 0.625 and d about 0.442. The length, not each axis, is rescaled to 0.5, so each
    // axis ends with about 0.354 of the rate.
    const float d = half * 0.70710678f;
    const PadLook diagonal = padLook(pad(0.0f, 0.0f, d, d), 1.0f, chosen);
    EXPECT_NEAR(std::hypot(diagonal.left, diagonal.up), padLookRadiansPerSecond * 0.5f, 1e-4f);
    EXPECT_NEAR(diagonal.left, -diagonal.up, 1e-6f);

    Settings fast;
    fast.padLookSensitivity = 3.0f;
    EXPECT_FLOAT_EQ(padLook(pad(0.0f, 0.0f, 1.0f, 0.0f), 0.1f, fast).left,
                    3.0f * padLook(pad(0.0f, 0.0f, 1.0f, 0.0f), 0.1f, chosen).left);
    // The pad's sensitivity is still 3, so the ratio to the default settings must stay 3 whatever
    // the mouse's value.
    fast.mouseSensitivity = 5.0f;
    EXPECT_FLOAT_EQ(padLook(pad(0.0f, 0.0f, 1.0f, 0.0f), 0.1f, fast).left,
                    3.0f * padLook(pad(0.0f, 0.0f, 1.0f, 0.0f), 0.1f, chosen).left)
        << "the mouse's sensitivity is the mouse's alone";
}

TEST(PadLook, ASecondLooksAsFarAtAnyFrameRate)
{
    const Settings chosen;
    const GamepadState stick = pad(0.0f, 0.0f, 0.8f, 0.4f);
    for (int framesPerSecond : {1, 15, 60, 144, 1000}) {
        float left = 0.0f;
        float up = 0.0f;
        for (int frame = 0; frame < framesPerSecond; ++frame) {
            // Each frame adds its own share of the second, so the sums match one call of a full
            // second only if look is proportional to the time passed.
            const PadLook look = padLook(stick, 1.0f / static_cast<float>(framesPerSecond), chosen);
            left += look.left;
            up += look.up;
        }
        const PadLook second = padLook(stick, 1.0f, chosen);
        EXPECT_NEAR(left, second.left, 1e-4f) << framesPerSecond << " frames a second";
        EXPECT_NEAR(up, second.up, 1e-4f) << framesPerSecond << " frames a second";
    }
    EXPECT_EQ(padLook(stick, 0.0f, chosen).left, 0.0f) << "no time, no look";
}
