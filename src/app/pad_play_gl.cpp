// The gamepad in play: its buttons between frames, its sticks in the frame's movement step.
#include "app/pad_play.h"

#include "app/camera.h"
#include "app/frame.h"
#include "app/game_flow.h"
#include "app/input.h"
#include "app/options_keys.h"
#include "core/frame_clock.h"
#include "core/pad_mapping.h"
#include "core/settings.h"
#include "platform/gamepad.h"
#include "platform/test_events.h"

namespace {
GamepadState lastPoll;
}  // namespace

bool readGamepad()
{
    const GamepadState now = pollGamepad();
    const bool plugged = now.connected != lastPoll.connected;
    if (plugged) writeTestEvent(now.connected ? "gamepad taken up" : "gamepad let go");
    const PadPresses presses = padPresses(lastPoll, now);
    const PadNudges nudges = padNudges(lastPoll, now);
    lastPoll = now;
    const bool acted = plugged || presses.a || presses.start || presses.back || nudges.rows != 0 || nudges.change != 0;
    if (optionsScreenOpen()) {
        padInOptions(nudges, presses, static_cast<float>(frameClock()));
        return acted;
    }
    if (presses.start) pressGameKey('p', false, static_cast<float>(frameClock()));
    if (presses.back) toggleControls();
    // A click counts only while mouse look turns (the focus, no pause): so does the button.
    if (presses.a && clickCounts()) takeOrDropAt(windowExtent.windowWidth / 2, windowExtent.windowHeight / 2);
    return acted;
}

void moveByGamepadSticks()
{
    if (!lastPoll.connected || worldStopped()) return;
    const PadMove move = padMove(lastPoll);
    swimAndTurnByShares(move.swim, move.turn);
    const PadLook look = padLook(lastPoll, frameTime.frameDelta, settings);
    turnView(look.left, look.up);
}
