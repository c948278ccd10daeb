// The camera orbiting the player fish, mouse look and the swim keys with their collision probes.
#pragma once

struct Vec3f {
    float x, y, z;
};

struct Camera {
    Vec3f eye{0.0f, 0.0f, 5.0f};
    Vec3f centre{0.0f, 0.0f, 0.0f};  // look-at point: the player fish
    Vec3f up{0.0f, 1.0f, 0.0f};
    float heading = 0.0f;            // yaw accumulator, 360 / 3.14 per radian turned
};

extern Camera camera;

void orbitEye(float angle);
void tiltEye(float angle);
void moveAlongView(float step, bool vertical);

// Turns and tilts the view from a cursor position relative to the window centre (one pixel is 0.001 rad).
void turnByCursorOffset(int cursorX, int cursorY);
// Reads the pointer, warps it back to the window centre and turns by the offset.
void updateMouseLook();
void updateMovement();
