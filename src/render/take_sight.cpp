// The reticle's and the rings' shapes in window pixels.
#include "render/take_sight.h"

#include <algorithm>
#include <cmath>

const float reticleColour[3] = {0.92f, 0.95f, 0.95f};
const float takeColour[3] = {0.35f, 1.0f, 0.45f};

namespace {
// Shares of the window's height: the gap around the centre, each tick's length and its thickness.
constexpr float gapShare = 0.006f;
constexpr float tickShare = 0.012f;
constexpr float thicknessShare = 0.0025f;

// Appends two triangles sharing the left-bottom to right-top diagonal, 12 floats in all. Callers
// pass the smaller y as bottom, which is the upper edge when pixels count down from the top.
void addRectangle(std::vector<float>& out, float left, float bottom, float right, float top)
{
    out.insert(out.end(), {left, bottom, right, bottom, right, top, left, bottom, right, top, left, top});
}
}  // namespace

std::vector<float> reticleTicks(int width, int height, float grow)
{
    const float h = static_cast<float>(height);
    const float x = static_cast<float>(width / 2), y = static_cast<float>(height / 2);
    // The pixel minimums keep the ticks visible in small windows: at height 1080 the gap is 6.48,
    // at 480 the share gives 2.88 and 3 is used.
    const float gap = std::max(3.0f, gapShare * h), tick = std::max(4.0f, tickShare * h);
    const float half = 0.5f * std::max(2.0f, thicknessShare * h) + grow;
    std::vector<float> out;
    // grow moves both ends outward, so it also narrows the gap: 6.48 becomes 4.98 with grow 1.5.
    addRectangle(out, x - gap - tick - grow, y - half, x - gap + grow, y + half);
    addRectangle(out, x + gap - grow, y - half, x + gap + tick + grow, y + half);
    addRectangle(out, x - half, y - gap - tick - grow, x + half, y - gap + grow);
    addRectangle(out, x - half, y + gap - grow, x + half, y + gap + tick + grow);
    return out;
}

float reticleRingRadius(int height)
{
    const float h = static_cast<float>(height);
    // Repeats the sizes in reticleTicks, so change both together. At height 1080 it is 6.48 +
    // 12.96 + 2.7 = 22.14, one thickness beyond the tick ends.
    return std::max(3.0f, gapShare * h) + std::max(4.0f, tickShare * h) + std::max(2.0f, thicknessShare * h);
}

std::vector<float> ringTriangles(float x, float y, float radius, float width)
{
    constexpr int segments = 40;
    // A ring wider than its diameter becomes a disc: radius 1 and width 4 give inner 0, outer 3.
    const float inner = std::max(0.0f, radius - 0.5f * width), outer = radius + 0.5f * width;
    std::vector<float> out;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / segments;
        // The last segment ends at a full turn, closing the ring.
        const float a1 = 6.2831853f * static_cast<float>(i + 1) / segments;
        const float c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
        out.insert(out.end(), {x + inner * c0, y + inner * s0, x + outer * c0, y + outer * s0, x + outer * c1,
                               y + outer * s1});
        out.insert(out.end(), {x + inner * c0, y + inner * s0, x + outer * c1, y + outer * s1, x + inner * c1,
                               y + inner * s1});
    }
    return out;
}
