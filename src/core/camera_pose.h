// Where the camera is: the eye orbiting the player fish, which the scene and the particles follow.
#pragma once

#include "core/vec3.h"

struct Camera {
    Vec3f eye{0.0f, 0.0f, 5.0f};
    Vec3f centre{0.0f, 0.0f, 0.0f};  // look-at point: the player fish
    Vec3f up{0.0f, 1.0f, 0.0f};
    float heading = 0.0f;            // yaw accumulator, 360 / 3.14 per radian turned
};
