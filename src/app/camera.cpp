// PLACEHOLDER: replaced by the world module.
#include "app/camera.h"
Camera camera;
void orbitEye(float) {}
void tiltEye(float) {}
void moveAlongView(float, bool) {}
void turnByCursorOffset(int, int) {}
void updateMovement() {}
