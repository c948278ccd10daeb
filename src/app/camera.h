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
// Mouse look starts once the window has its full-screen size and the pointer has been put at its
// centre; until then wherever the pointer happened to be at launch is no movement of the player's.
enum class MouseLookStep { wait, centrePointer, turn };
extern bool mouseLookStarted;
// The step for this frame, from the current window size against the screen's and the size the window
// was created with (with several monitors full screen is one monitor, smaller than the X screen).
MouseLookStep nextMouseLookStep(int screenWidth, int screenHeight, int createdWidth, int createdHeight);

// Reads the pointer, warps it back to the window centre and turns by the offset.
void updateMouseLook();
void updateMovement();
