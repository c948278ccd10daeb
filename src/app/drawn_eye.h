// The eye a frame's picture is drawn from: the camera's own, or pulled in out of the bubbles.
#pragma once

#include "core/camera_pose.h"

// The view's projection for a window of that size with that near plane.
void loadViewProjection(int width, int height, float nearPlane);
// The camera as this frame draws it, its projection loaded when the near plane changes: the drawn
// eye (camera.h's drawnView) for the picture, the camera's own eye in a frame that only picks.
Camera drawnCameraOfFrame();
