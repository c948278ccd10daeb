// The sticks' dead zones and how their deflection becomes swimming, turning and looking.
#include "core/pad_mapping.h"

#include <algorithm>
#include <cmath>

namespace {
// One axis: 0 within the dead zone, then rising evenly to 1 at full tilt, with its sign.
float beyondDeadZone(float value)
{
    const float size = std::min(std::fabs(value), 1.0f);
    if (size <= stickDeadZone) return 0.0f;
    return std::copysign((size - stickDeadZone) / (1.0f - stickDeadZone), value);
}
}  // namespace

PadMove padMove(const GamepadState& pad)
{
    // Each axis on its own: swimming straight ahead with the stick a little to one side does not turn.
    PadMove move;
    if (!pad.connected) return move;
    move.swim = beyondDeadZone(pad.leftY);
    move.turn = beyondDeadZone(pad.leftX);
    return move;
}

PadLook padLook(const GamepadState& pad, float frameSeconds, const Settings& chosen)
{
    PadLook look;
    if (!pad.connected) return look;
    // The dead zone is a circle: looking along a diagonal is as smooth as along an axis.
    const float size = std::hypot(pad.rightX, pad.rightY);
    const float scaled = beyondDeadZone(size);
    if (scaled == 0.0f) return look;
    const float rate = padLookRadiansPerSecond * chosen.padLookSensitivity * frameSeconds * scaled / size;
    // Stick right turns the view right, as the mouse moved right; stick up as the mouse moved up.
    look.left = -pad.rightX * rate;
    const float up = pad.rightY * rate;
    look.up = chosen.invertVerticalLook ? -up : up;
    return look;
}
