// The aids a player reads at a glance: where the carried bubble would land, the bursts of vanished
// groups, and a marker at the edge of the screen pointing to the free bubble. Drawn after the
// scene's own passes, left out of every pick.
#pragma once

#include "core/camera_pose.h"

// Beyond this distance from the eye the fog has taken a third of the free bubble's colour.
constexpr float farInFog = 12.0f;

// The marker's size from its middle to its tip, and how far in from the edge its middle stands, in pixels.
constexpr float edgeMarkerSize = 18.0f;
constexpr float edgeMarkerMargin = 32.0f;

// Where the marker pointing to the free bubble stands, in window pixels (origin bottom left).
struct EdgeMarker {
    bool shown = false;
    float x = 0.0f, y = 0.0f;          // the marker's middle
    float directionX = 0.0f, directionY = 0.0f;  // unit vector on the screen, towards the bubble
};

// Off screen: at the edge, `margin` pixels in, on the line from the screen's middle towards the
// bubble. On screen but farther than farInFog: just above it, pointing down at it. Otherwise none.
// The view is the camera's with a vertical field of view of fieldOfViewY degrees.
EdgeMarker edgeMarkerFor(const Camera& view, const Vec3f& bubble, int width, int height, float fieldOfViewY,
                         float margin);

// The frame's aids, after the particles and before the overlay; nothing in a frame that only picks.
void drawAids();
