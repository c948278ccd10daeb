// Where the marker pointing to the free bubble goes: the bubble in the view's own axes.
#include "render/aids.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float nearPlane = 1.0f;  // the view's own, in front of which a point can show
constexpr float aboveTheBubble = 1.5f;  // marker lengths between a far bubble and the marker pointing down at it
}  // namespace

EdgeMarker edgeMarkerFor(const Camera& view, const Vec3f& bubble, int width, int height, float fieldOfViewY,
                         float margin)
{
    EdgeMarker marker;
    if (width <= 0 || height <= 0) return marker;
    // The axes gluLookAt gives the view.
    const Vec3f forward = unit(minus(view.centre, view.eye));
    const Vec3f right = unit(cross(forward, view.up));
    const Vec3f up = cross(right, forward);
    const Vec3f offset = minus(bubble, view.eye);
    const float depth = dot(offset, forward);
    const float tanY = std::tan(fieldOfViewY * 3.14159265f / 360.0f);
    const float tanX = tanY * static_cast<float>(width) / static_cast<float>(height);
    // Half the screen per unit of tangent, so a point on the screen is (halfWidth * sx, halfHeight * sy) from the middle.
    const float halfWidth = 0.5f * static_cast<float>(width);
    const float halfHeight = 0.5f * static_cast<float>(height);
    float sideways = dot(offset, right) / tanX;
    float upwards = dot(offset, up) / tanY;

    if (depth > nearPlane) {
        const float sx = sideways / depth, sy = upwards / depth;
        if (std::fabs(sx) <= 1.0f && std::fabs(sy) <= 1.0f) {
            if (length(offset) <= farInFog) return marker;
            // On screen but dim in the fog: just above it, pointing down, kept on the screen.
            marker.shown = true;
            marker.directionX = 0.0f;
            marker.directionY = -1.0f;
            marker.x = std::clamp(halfWidth * (1.0f + sx), margin, static_cast<float>(width) - margin);
            marker.y = std::clamp(halfHeight * (1.0f + sy) + aboveTheBubble * margin, margin,
                                  static_cast<float>(height) - margin);
            return marker;
        }
    }
    // Off screen, or behind the eye: its direction across the screen, straight down when it lies
    // right behind the eye.
    if (sideways == 0.0f && upwards == 0.0f) upwards = -1.0f;
    const float px = halfWidth * sideways, py = halfHeight * upwards;
    const float span = std::sqrt(px * px + py * py);
    marker.shown = true;
    marker.directionX = px / span;
    marker.directionY = py / span;
    // Along that direction from the middle to the edge, margin pixels in.
    const float reachX = marker.directionX != 0.0f ? (halfWidth - margin) / std::fabs(marker.directionX) : HUGE_VALF;
    const float reachY = marker.directionY != 0.0f ? (halfHeight - margin) / std::fabs(marker.directionY) : HUGE_VALF;
    const float reach = std::min(reachX, reachY);
    marker.x = halfWidth + reach * marker.directionX;
    marker.y = halfHeight + reach * marker.directionY;
    return marker;
}
