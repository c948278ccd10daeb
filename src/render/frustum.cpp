// The six view-frustum planes from GL's two matrices, and the bounding-sphere test against them.
#include "render/frustum.h"

#include "render/drawing_state.h"

#include <cmath>

void computeFrustumPlanes(const float projection[16], const float modelview[16], FrustumPlanes& out)
{
    const float* p = projection;
    const float* m = modelview;
    float clip[16];
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            clip[4 * column + row] = m[4 * column] * p[row] + m[4 * column + 1] * p[4 + row] +
                                     m[4 * column + 2] * p[8 + row] + m[4 * column + 3] * p[12 + row];
        }
    }

    // Right, left, bottom, top, far, near: the fourth row of clip minus or plus the first three.
    static const int sourceRow[6] = {0, 0, 1, 1, 2, 2};
    static const float sign[6] = {-1.0f, 1.0f, 1.0f, -1.0f, -1.0f, 1.0f};
    for (int index = 0; index < 6; ++index) {
        float* plane = out.plane[index];
        for (int j = 0; j < 4; ++j) plane[j] = clip[4 * j + 3] + sign[index] * clip[4 * j + sourceRow[index]];
        const float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
        // A degenerate matrix yields no direction; a zero plane culls nothing instead of spreading NaNs.
        if (length == 0.0f) {
            for (int j = 0; j < 4; ++j) plane[j] = 0.0f;
            continue;
        }
        for (int j = 0; j < 4; ++j) plane[j] /= length;
    }
}

bool sphereOutsideFrustum(float x, float y, float z, float radius)
{
    for (const float* plane : drawing.frustumPlanes.plane) {
        if (plane[0] * x + plane[1] * y + plane[2] * z + plane[3] <= -radius) return true;
    }
    return false;
}
