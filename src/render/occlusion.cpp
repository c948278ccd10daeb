// Spheres certainly hidden behind nearer spheres: a coarse depth buffer, without GL.
#include "render/occlusion.h"

#include "render/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

bool conservativeShapes = true;

namespace {
// Screen cells of this many pixels square hold the farthest depth at which some nearer sphere
// certainly covers all of the cell.
constexpr int cellPixels = 4;
// Covered cells of one row take their depth in runs of this many: fewer depths to work out.
constexpr int cellsPerRun = 4;
// Drawn outlines may stray this far from the true ones: GL snaps vertices to at least four
// subpixel bits (a sixteenth of a pixel at most), and transforms round. A sphere's reach is
// widened and an occluder's shape shrunk by it; cells are whole pixels, so every sample of a
// pixel lies in the pixel's cell.
constexpr double edgePixels = 0.25;
// Vertices lie on the ball up to float rounding; faces hold the inscribed ball likewise.
constexpr double outerShare = 1.0 + 1e-3;
constexpr double innerShare = 1.0 - 1e-4;
// Depth-buffer steps (and then some) an occluder must be nearer by, in window depth of range 1.
constexpr double depthSteps = 4.0;
constexpr double depthRounding = 1e-6;

// The perspective GL's frustum and perspective helpers build (a pick region in front keeps the
// form): clip x = a X + b Z, clip y = c Y + d Z, clip z = e Z + f, clip w = -Z, in eye coordinates.
struct Perspective {
    double a, b, c, d, e, f;
    double nearDepth, farDepth;  // distances in front of the eye (-Z) of the near and far planes
};

bool perspectiveOf(const float p[16], Perspective& out)
{
    for (int zero : {1, 2, 3, 4, 6, 7, 12, 13, 15})
        if (p[zero] != 0.0f) return false;
    if (p[11] != -1.0f) return false;
    out = {p[0], p[8], p[5], p[9], p[10], p[14], 0.0, 0.0};
    if (!(out.a > 0.0 && out.c > 0.0 && out.f < 0.0 && out.e < -1.0)) return false;
    out.nearDepth = out.f / (out.e - 1.0);
    out.farDepth = out.f / (out.e + 1.0);
    return true;
}

// A rotation and a translation, nothing else, so spheres stay spheres and faces keep their side.
bool rigid(const float m[16])
{
    constexpr double tolerance = 1e-4;
    if (m[3] != 0.0f || m[7] != 0.0f || m[11] != 0.0f || m[15] != 1.0f) return false;
    for (int i = 0; i < 3; ++i) {
        for (int j = i; j < 3; ++j) {
            double dot = 0.0;
            for (int k = 0; k < 3; ++k) dot += double(m[4 * i + k]) * double(m[4 * j + k]);
            if (std::fabs(dot - (i == j ? 1.0 : 0.0)) > tolerance) return false;
        }
    }
    const double det = double(m[0]) * (double(m[5]) * m[10] - double(m[9]) * m[6]) -
                       double(m[4]) * (double(m[1]) * m[10] - double(m[9]) * m[2]) +
                       double(m[8]) * (double(m[1]) * m[6] - double(m[5]) * m[2]);
    return det > 0.0;
}

struct Ball {
    double x, y, z;  // eye coordinates
    double depth;    // -z: distance in front of the eye along the view
};

// The range of x / -z (or y / -z) over the cone from the eye that holds the ball; the ball lies
// wholly in front of the eye.
void coneRange(double across, double z, double radius, double& low, double& high)
{
    const double a = z * z - radius * radius;
    const double root = radius * std::sqrt(std::max(across * across + a, 0.0));
    low = (-across * z - root) / a;
    high = (-across * z + root) / a;
}

struct Screen {
    Perspective lens;
    double left, bottom, width, height;  // the viewport in pixels
    double pixelsPerTangent;             // the least pixels per unit of x / -z or y / -z

    double pixelX(double tangent) const { return left + (lens.a * tangent - lens.b + 1.0) * 0.5 * width; }
    double pixelY(double tangent) const { return bottom + (lens.c * tangent - lens.d + 1.0) * 0.5 * height; }
    double tangentX(double pixel) const { return ((pixel - left) * 2.0 / width - 1.0 + lens.b) / lens.a; }
    double tangentY(double pixel) const { return ((pixel - bottom) * 2.0 / height - 1.0 + lens.d) / lens.c; }
};

// The farthest point of the ball's front, as seen from the eye, in depth along the view: a point
// of the rim where the cone from the eye touches it. The rim circle lies across the line of sight
// at (d² - r²) / d from the eye, with radius r sqrt(d² - r²) / d.
double farthestFront(const Ball& ball, double radius)
{
    const double distance2 = ball.x * ball.x + ball.y * ball.y + ball.z * ball.z;
    const double distance = std::sqrt(distance2);
    const double rim = radius * std::sqrt(distance2 - radius * radius) / distance;
    const double cosine = ball.depth / distance;
    return ball.depth * (distance2 - radius * radius) / distance2 + rim * std::sqrt(std::max(0.0, 1.0 - cosine * cosine));
}

// Distance in front of the eye, along the view, where the ray through screen tangents (u, v)
// first meets the ball, or infinity when it misses.
double frontDepth(const Ball& ball, double radius, double u, double v)
{
    const double along = u * ball.x + v * ball.y - ball.z;
    const double length2 = u * u + v * v + 1.0;
    const double centre2 = ball.x * ball.x + ball.y * ball.y + ball.z * ball.z;
    const double disc = along * along - length2 * (centre2 - radius * radius);
    if (disc <= 0.0) return std::numeric_limits<double>::infinity();
    return (along - std::sqrt(disc)) / length2;
}

// The range of screen tangent u over which the ray (u, v, -1) meets the ball, on the row of
// tangent v; false when the row misses it. The ray meets the ball where
// (u x + v y - z)² > (u² + v² + 1)(|centre|² - r²), a quadratic in u that opens downwards.
bool rowSpan(const Ball& ball, double radius, double v, double& low, double& high)
{
    const double k = ball.x * ball.x + ball.y * ball.y + ball.z * ball.z - radius * radius;
    const double rest = v * ball.y - ball.z;
    const double a = ball.x * ball.x - k;
    const double b = ball.x * rest;
    const double c = rest * rest - (v * v + 1.0) * k;
    const double disc = b * b - a * c;
    if (!(a < 0.0) || disc <= 0.0) return false;
    const double root = std::sqrt(disc);
    low = (-b + root) / a;
    high = (-b - root) / a;
    return low < high;
}

// The pixel rectangle that holds a ball's outline.
void outlineOf(const Screen& screen, const Ball& ball, double radius, double& left, double& right, double& bottom,
               double& top)
{
    double u0, u1, v0, v1;
    coneRange(ball.x, ball.z, radius, u0, u1);
    coneRange(ball.y, ball.z, radius, v0, v1);
    left = screen.pixelX(u0);
    right = screen.pixelX(u1);
    bottom = screen.pixelY(v0);
    top = screen.pixelY(v1);
}

// Cells of the screen, each holding the farthest depth at which some occluder covers it whole.
struct CoverGrid {
    int columns = 0, rows = 0;
    int fullColumns = 0, fullRows = 0;  // cells wholly inside the viewport
    std::vector<double> depth;

    double& at(int column, int row) { return depth[static_cast<std::size_t>(row * columns + column)]; }
};

void drawOccluder(const Screen& screen, const Ball& ball, double radius, CoverGrid& grid)
{
    double left, right, bottom, top;
    outlineOf(screen, ball, radius, left, right, bottom, top);
    const int row0 = std::max(0, int(std::ceil((bottom - screen.bottom) / cellPixels)));
    const int row1 = std::min(grid.fullRows, int(std::floor((top - screen.bottom) / cellPixels)));
    if (row1 <= row0) return;
    const double depth = farthestFront(ball, radius);
    // On each row of cell corners, the corners inside the outline; the outline is convex, so a
    // cell whose four corners lie inside lies inside whole.
    const auto cornersInside = [&](int row, int& first, int& last) {
        double low, high;
        if (!rowSpan(ball, radius, screen.tangentY(screen.bottom + row * cellPixels), low, high)) return false;
        first = std::max(0, int(std::ceil((screen.pixelX(low) - screen.left) / cellPixels)));
        last = std::min(grid.fullColumns, int(std::floor((screen.pixelX(high) - screen.left) / cellPixels)));
        return first <= last;
    };
    int first = 0, last = -1;
    bool below = cornersInside(row0, first, last);
    for (int row = row0; row < row1; ++row) {
        int nextFirst = 0, nextLast = -1;
        const bool above = cornersInside(row + 1, nextFirst, nextLast);
        int from = std::max(first, nextFirst), to = std::min(last, nextLast) - 1;
        if (!conservativeShapes) {
            // The loose shapes take a cell with any corner inside.
            const int lowest = std::min(below ? first : grid.fullColumns, above ? nextFirst : grid.fullColumns);
            from = std::max(0, lowest - 1);
            to = std::min(grid.fullColumns - 1, std::max(below ? last : -1, above ? nextLast : -1));
        } else if (!below || !above) {
            to = -1;
        }
        // The front of a ball seen in perspective is convex in screen space, so over a run of
        // cells inside the outline its farthest depth lies at one of the run's four corners.
        const double v0 = screen.tangentY(screen.bottom + row * cellPixels);
        const double v1 = screen.tangentY(screen.bottom + (row + 1) * cellPixels);
        for (int start = from; start <= to; start += cellsPerRun) {
            const int end = std::min(to, start + cellsPerRun - 1);
            const double u0 = screen.tangentX(screen.left + start * cellPixels);
            const double u1 = screen.tangentX(screen.left + (end + 1) * cellPixels);
            const double farthest = std::max({frontDepth(ball, radius, u0, v0), frontDepth(ball, radius, u1, v0),
                                              frontDepth(ball, radius, u0, v1), frontDepth(ball, radius, u1, v1)});
            const double runDepth = std::min(farthest, depth);
            for (int column = start; column <= end; ++column) {
                double& cell = grid.at(column, row);
                cell = std::min(cell, runDepth);
            }
        }
        below = above;
        first = nextFirst;
        last = nextLast;
    }
}

bool coveredNearer(const Screen& screen, const Ball& ball, double radius, double nearest, double depthMargin,
                   CoverGrid& grid)
{
    double left, right, bottom, top;
    outlineOf(screen, ball, radius, left, right, bottom, top);
    const double widening = conservativeShapes ? edgePixels : 0.0;
    left -= widening;
    right += widening;
    bottom -= widening;
    top += widening;
    if (left < screen.left || bottom < screen.bottom || right > screen.left + screen.width ||
        top > screen.bottom + screen.height)
        return false;
    // The occluders must be nearer than the ball's nearest point by the margin, in normalised
    // device depth, which is -e + f / distance.
    const auto thresholdFor = [&](double depth) { return screen.lens.f / (screen.lens.f / depth - depthMargin); };
    const double threshold = thresholdFor(nearest);
    const int column0 = int(std::floor((left - screen.left) / cellPixels));
    const int column1 = int(std::floor((right - screen.left) / cellPixels));
    const int row0 = int(std::floor((bottom - screen.bottom) / cellPixels));
    const int row1 = int(std::floor((top - screen.bottom) / cellPixels));
    if (column1 >= grid.fullColumns || row1 >= grid.fullRows) return false;
    // A cell whose rays all pass the ball by more than its angular radius needs no cover: on screen
    // an angle moves a point by at least pixelsPerTangent times it, so a ray through the cell lies
    // within half a diagonal (and the edge allowance) of the ray through its middle.
    const double distance = std::sqrt(ball.x * ball.x + ball.y * ball.y + ball.z * ball.z);
    const double cellReach =
        (conservativeShapes ? cellPixels * std::sqrt(0.5) + edgePixels : 0.0) / screen.pixelsPerTangent;
    const double reach = std::asin(std::min(1.0, radius / distance)) + cellReach;
    // Angles by their sines and cosines: no trigonometry per cell. The slack keeps rounding from
    // taking a cell at the very edge of the reach for one beyond it.
    const double cosReach = std::cos(reach) - 1e-12;
    const double cosCell = std::cos(cellReach), sinCell = std::sin(cellReach);
    for (int row = row0; row <= row1; ++row) {
        const double v = screen.tangentY(screen.bottom + (row + 0.5) * cellPixels);
        for (int column = column0; column <= column1; ++column) {
            const double cell = grid.at(column, row);
            if (cell < threshold) continue;
            const double u = screen.tangentX(screen.left + (column + 0.5) * cellPixels);
            const double length = std::sqrt(u * u + v * v + 1.0);
            const double along = u * ball.x + v * ball.y - ball.z;
            const double cx = v * ball.z + ball.y, cy = -ball.x - u * ball.z, cz = u * ball.y - v * ball.x;
            const double cosApart = along / (length * distance);
            if (cosApart < cosReach) continue;
            const double sinApart = std::sqrt(cx * cx + cy * cy + cz * cz) / (length * distance);
            // Towards its outline the ball lies deeper: a ray at angle t from the centre's
            // direction enters it at distance D cos t - sqrt(r² - D² sin² t), which grows with t.
            // The cell's samples see it along rays within cellReach of the middle one, each at
            // most that much farther from the view axis than the middle.
            double cosLeast = 1.0, sinLeast = 0.0;
            if (sinApart * cosCell > cosApart * sinCell) {  // the angle apart exceeds cellReach
                cosLeast = cosApart * cosCell + sinApart * sinCell;
                sinLeast = sinApart * cosCell - cosApart * sinCell;
            }
            const double sine = distance * sinLeast;
            const double entry = distance * cosLeast - std::sqrt(std::max(0.0, radius * radius - sine * sine));
            const double cosOffAxis = (cosCell - std::sqrt(u * u + v * v) * sinCell) / length;
            const double cellNearest = entry * std::max(0.0, cosOffAxis);
            if (cell >= thresholdFor(std::max(nearest, cellNearest))) return false;
        }
    }
    return true;
}
}  // namespace

float inscribedRadius(const QuadricSphere& sphere)
{
    const std::vector<float>& p = sphere.positions;
    double least = std::numeric_limits<double>::infinity();
    const auto face = [&](int i, int j, int k) {
        double a[3], b[3];
        for (int axis = 0; axis < 3; ++axis) {
            a[axis] = double(p[3 * j + axis]) - p[3 * i + axis];
            b[axis] = double(p[3 * k + axis]) - p[3 * i + axis];
        }
        const double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
        const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (length == 0.0) return;
        least = std::min(least, std::fabs(n[0] * p[3 * i] + n[1] * p[3 * i + 1] + n[2] * p[3 * i + 2]) / length);
    };
    for (const SpherePiece& piece : sphere.pieces) {
        if (piece.kind == SpherePiece::fan) {
            for (int k = 1; k + 1 < piece.count; ++k) face(piece.first, piece.first + k, piece.first + k + 1);
        } else {
            // Either diagonal may split a quad.
            for (int k = 0; k + 3 < piece.count; k += 2) {
                const int v = piece.first + k;
                face(v, v + 1, v + 3);
                face(v, v + 3, v + 2);
                face(v, v + 1, v + 2);
                face(v + 1, v + 3, v + 2);
            }
        }
    }
    return least == std::numeric_limits<double>::infinity() ? 0.0f : static_cast<float>(least);
}

void findHiddenSpheres(const OcclusionView& view, const std::vector<float>& centres, float radius,
                       float inscribed, std::vector<bool>& hidden)
{
    const std::size_t count = centres.size() / 3;
    hidden.assign(count, false);
    Screen screen{};
    if (count < 2 || !perspectiveOf(view.projection, screen.lens) || !rigid(view.modelview)) return;
    if (view.viewport[2] <= 0 || view.viewport[3] <= 0 || !(view.depthFar > view.depthNear) || view.depthBits <= 0)
        return;
    screen.left = view.viewport[0];
    screen.bottom = view.viewport[1];
    screen.width = view.viewport[2];
    screen.height = view.viewport[3];
    screen.pixelsPerTangent = std::min(screen.lens.a * screen.width, screen.lens.c * screen.height) * 0.5;

    const float* m = view.modelview;
    std::vector<Ball> balls(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double x = centres[3 * i], y = centres[3 * i + 1], z = centres[3 * i + 2];
        Ball& ball = balls[i];
        ball.x = m[0] * x + m[4] * y + m[8] * z + m[12];
        ball.y = m[1] * x + m[5] * y + m[9] * z + m[13];
        ball.z = m[2] * x + m[6] * y + m[10] * z + m[14];
        ball.depth = -ball.z;
    }

    CoverGrid grid;
    grid.columns = (view.viewport[2] + cellPixels - 1) / cellPixels;
    grid.rows = (view.viewport[3] + cellPixels - 1) / cellPixels;
    grid.fullColumns = view.viewport[2] / cellPixels;
    grid.fullRows = view.viewport[3] / cellPixels;
    grid.depth.assign(static_cast<std::size_t>(grid.columns * grid.rows), std::numeric_limits<double>::infinity());

    const double outer = radius * outerShare;
    // Only a sphere wholly between the near and far planes draws all of its front.
    const auto wholeInDepth = [&](const Ball& ball) {
        return ball.depth - outer > screen.lens.nearDepth * (1.0 + 1e-6) &&
               ball.depth + outer < screen.lens.farDepth * (1.0 - 1e-6);
    };
    for (const Ball& ball : balls) {
        if (!wholeInDepth(ball)) continue;
        double shape = radius;
        if (conservativeShapes) {
            // Shrunk so its outline stays more than the edge allowance inside the faces' outline:
            // on screen an angle moves a point by at least pixelsPerTangent times the angle.
            const double distance = std::sqrt(ball.x * ball.x + ball.y * ball.y + ball.z * ball.z);
            shape = inscribed * innerShare - 1.5 * edgePixels * distance / screen.pixelsPerTangent;
        }
        if (shape > 0.0) drawOccluder(screen, ball, shape, grid);
    }

    const double depthMargin =
        2.0 * (depthSteps / std::ldexp(1.0, view.depthBits) + depthRounding) / (view.depthFar - view.depthNear);
    for (std::size_t i = 0; i < count; ++i) {
        const Ball& ball = balls[i];
        const double nearest = ball.depth - outer;
        if (nearest <= screen.lens.nearDepth) continue;
        hidden[i] = coveredNearer(screen, ball, outer, nearest, depthMargin, grid);
    }
}
