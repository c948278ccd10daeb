// Spheres certainly hidden behind nearer spheres: a coarse depth buffer, without GL.
#include "render/occlusion.h"

#include "render/drawing_state.h"
#include "render/geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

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
    double at(int column, int row) const { return depth[static_cast<std::size_t>(row * columns + column)]; }
};

// A rectangle of cells, both ends included.
struct CellBounds {
    int column0, column1, row0, row1;
};

// The cells a sphere's samples can fall in: those its outline (of the ball of its vertices, radius)
// reaches, widened by the edge allowance. False when that reaches past the viewport's whole cells.
bool candidateCells(const Screen& screen, const Ball& ball, double radius, const CoverGrid& grid, CellBounds& cells)
{
    double left, right, bottom, top;
    outlineOf(screen, ball, radius, left, right, bottom, top);
    const double widening = drawing.conservativeShapes ? edgePixels : 0.0;
    left -= widening;
    right += widening;
    bottom -= widening;
    top += widening;
    if (left < screen.left || bottom < screen.bottom || right > screen.left + screen.width ||
        top > screen.bottom + screen.height)
        return false;
    cells.column0 = int(std::floor((left - screen.left) / cellPixels));
    cells.column1 = int(std::floor((right - screen.left) / cellPixels));
    cells.row0 = int(std::floor((bottom - screen.bottom) / cellPixels));
    cells.row1 = int(std::floor((top - screen.bottom) / cellPixels));
    return cells.column1 < grid.fullColumns && cells.row1 < grid.fullRows;
}

// Occluders are drawn only within `limit`: no sphere that could be hidden looks further.
void drawOccluder(const Screen& screen, const Ball& ball, double radius, const CellBounds& limit, CoverGrid& grid)
{
    double left, right, bottom, top;
    outlineOf(screen, ball, radius, left, right, bottom, top);
    const int row0 = std::max(limit.row0, int(std::ceil((bottom - screen.bottom) / cellPixels)));
    const int row1 = std::min(limit.row1 + 1, int(std::floor((top - screen.bottom) / cellPixels)));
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
        if (!drawing.conservativeShapes) {
            // The loose shapes take a cell with any corner inside.
            const int lowest = std::min(below ? first : grid.fullColumns, above ? nextFirst : grid.fullColumns);
            from = std::max(0, lowest - 1);
            to = std::min(grid.fullColumns - 1, std::max(below ? last : -1, above ? nextLast : -1));
        } else if (!below || !above) {
            to = -1;
        }
        from = std::max(from, limit.column0);
        to = std::min(to, limit.column1);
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

// The drawn polyhedron about its centre: distinct vertices and the outward faces over them.
struct Face {
    double normal[3];
    double distance;  // of the face's plane from the centre
    int corners[4];
    int cornerCount;
};
struct Polyhedron {
    std::vector<double> vertices;  // x, y, z per distinct vertex
    std::vector<Face> faces;
};

Polyhedron polyhedronOf(const QuadricSphere& sphere)
{
    Polyhedron shape;
    const std::vector<float>& p = sphere.positions;
    std::vector<int> distinct(p.size() / 3);
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        int found = -1;
        for (std::size_t j = 0; j < i && found < 0; ++j)
            if (p[3 * j] == p[3 * i] && p[3 * j + 1] == p[3 * i + 1] && p[3 * j + 2] == p[3 * i + 2])
                found = distinct[j];
        if (found < 0) {
            found = static_cast<int>(shape.vertices.size() / 3);
            shape.vertices.insert(shape.vertices.end(), {p[3 * i], p[3 * i + 1], p[3 * i + 2]});
        }
        distinct[i] = found;
    }
    const auto face = [&](std::initializer_list<int> corners) {
        Face f{};
        for (int corner : corners) f.corners[f.cornerCount++] = distinct[static_cast<std::size_t>(corner)];
        const double* a = &shape.vertices[3 * f.corners[0]];
        const double* b = &shape.vertices[3 * f.corners[1]];
        const double* c = &shape.vertices[3 * f.corners[f.cornerCount - 1]];
        const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (length == 0.0) return;
        double distance = (n[0] * a[0] + n[1] * a[1] + n[2] * a[2]) / length;
        const double outward = distance < 0.0 ? -1.0 : 1.0;
        for (int axis = 0; axis < 3; ++axis) f.normal[axis] = outward * n[axis] / length;
        f.distance = outward * distance;
        shape.faces.push_back(f);
    };
    for (const SpherePiece& piece : sphere.pieces) {
        if (piece.kind == SpherePiece::fan) {
            for (int k = 1; k + 1 < piece.count; ++k) face({piece.first, piece.first + k, piece.first + k + 1});
        } else {
            for (int k = 0; k + 3 < piece.count; k += 2) {
                const int v = piece.first + k;
                face({v, v + 1, v + 3, v + 2});
            }
        }
    }
    return shape;
}

// The polyhedron turned as the modelview turns it (a rotation, columns of three); it is built
// once per sphere, turned once per call.
void turn(const Polyhedron& shape, const double rotation[9], Polyhedron& turned)
{
    const double* r = rotation;
    const auto turnInto = [r](const double* from, double* to) {
        const double x = from[0], y = from[1], z = from[2];
        to[0] = r[0] * x + r[3] * y + r[6] * z;
        to[1] = r[1] * x + r[4] * y + r[7] * z;
        to[2] = r[2] * x + r[5] * y + r[8] * z;
    };
    turned = shape;
    for (std::size_t i = 0; i < shape.vertices.size(); i += 3) turnInto(&shape.vertices[i], &turned.vertices[i]);
    for (std::size_t i = 0; i < shape.faces.size(); ++i) turnInto(shape.faces[i].normal, turned.faces[i].normal);
}

double cross2(const double o[2], const double a[2], const double b[2])
{
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
}

// The convex hull of points, counter-clockwise, by the monotone chain.
void convexHull(std::vector<std::array<double, 2>>& points, std::vector<std::array<double, 2>>& hull)
{
    std::sort(points.begin(), points.end());
    hull.clear();
    if (points.size() < 3) return;
    for (int pass = 0; pass < 2; ++pass) {
        const std::size_t start = hull.size();
        for (const auto& point : points) {
            while (hull.size() >= start + 2 &&
                   cross2(hull[hull.size() - 2].data(), hull.back().data(), point.data()) <= 0.0)
                hull.pop_back();
            hull.push_back(point);
        }
        hull.pop_back();
        std::reverse(points.begin(), points.end());
    }
}

// A nearer sphere as the rule counts it: the ball inside its faces and its projected outline.
struct Occluder {
    Ball ball;
    double ballRadius = 0.0;               // of the ball, shrunk for the edge allowance; 0: none
    bool outlined = false;                 // whether the outline has been worked out yet
    std::size_t firstLine = 0, lines = 0;  // the outline's edges, inset
    double deepest = 0.0;                  // no face towards the eye lies deeper
    double left = 0.0, right = 0.0, bottom = 0.0, top = 0.0;  // pixel bounds of what it can cover
};

// An inset outline edge: a point (x, y) lies inside when nx x + ny y >= c.
struct Line {
    double nx, ny, c;
};

// The polyhedron's own outline covers beyond its inscribed ball, out to the shell the ball gives
// up. The faces facing the eye tile the outline (the hull of the projected vertices), and their
// loop of edges still winds once around any point the hull holds by more than the vertices can
// stray, so such a point gets a front fragment; no front face lies deeper than its deepest vertex.
void outlineEdges(const Screen& screen, const Polyhedron& shape, Occluder& occluder, std::vector<Line>& lines)
{
    constexpr char towardsEye = 1, awayFromEye = 2;
    thread_local std::vector<char> sides;
    thread_local std::vector<std::array<double, 2>> points, hull;
    const Ball& ball = occluder.ball;
    const std::size_t vertexCount = shape.vertices.size() / 3;
    sides.assign(vertexCount, 0);
    for (const Face& face : shape.faces) {
        const double* n = face.normal;
        // The eye (at the origin) lies outside the face's plane: it faces the eye. Faces nearly
        // edge-on count as facing it too, so rounding cannot leave one out of the deepest vertex.
        // A vertex of faces on both sides lies on the outline's loop; the hull needs no other.
        const char side = -(n[0] * ball.x + n[1] * ball.y + n[2] * ball.z) - face.distance > -1e-9 * ball.depth
                              ? towardsEye
                              : awayFromEye;
        for (int k = 0; k < face.cornerCount; ++k) sides[static_cast<std::size_t>(face.corners[k])] |= side;
    }
    points.clear();
    double deepest = 0.0;
    for (std::size_t i = 0; i < vertexCount; ++i) {
        if (!(sides[i] & towardsEye)) continue;
        const double* v = &shape.vertices[3 * i];
        const double depth = -(ball.z + v[2]);
        deepest = std::max(deepest, depth);
        if (!(sides[i] & awayFromEye)) continue;
        points.push_back({screen.pixelX((ball.x + v[0]) / depth), screen.pixelY((ball.y + v[1]) / depth)});
    }
    occluder.outlined = true;
    convexHull(points, hull);
    if (hull.size() < 3) return;
    occluder.deepest = deepest;
    occluder.firstLine = lines.size();
    occluder.lines = hull.size();
    occluder.left = occluder.right = hull[0][0];
    occluder.bottom = occluder.top = hull[0][1];
    const double inset = 1.5 * edgePixels;
    for (std::size_t k = 0; k < hull.size(); ++k) {
        const auto& a = hull[k];
        const auto& b = hull[(k + 1) % hull.size()];
        const double dx = b[0] - a[0], dy = b[1] - a[1];
        // Inside lies to the left: dx (y - ay) - dy (x - ax) >= inset * length.
        lines.push_back({-dy, dx, inset * std::sqrt(dx * dx + dy * dy) - dy * a[0] + dx * a[1]});
        occluder.left = std::min(occluder.left, a[0]);
        occluder.right = std::max(occluder.right, a[0]);
        occluder.bottom = std::min(occluder.bottom, a[1]);
        occluder.top = std::max(occluder.top, a[1]);
    }
}

// Whether the occluder covers all of pixel (x, y), in window coordinates, nearer than threshold.
// Its outline is worked out the first time it is needed.
bool coversPixel(const Screen& screen, const Polyhedron& shape, Occluder& occluder, std::vector<Line>& lines,
                 double x, double y, double threshold)
{
    if (x < occluder.left || x + 1.0 > occluder.right || y < occluder.bottom || y + 1.0 > occluder.top) return false;
    if (!occluder.outlined) {
        outlineEdges(screen, shape, occluder, lines);
        if (x < occluder.left || x + 1.0 > occluder.right || y < occluder.bottom || y + 1.0 > occluder.top)
            return false;
    }
    if (occluder.lines != 0 && occluder.deepest < threshold) {
        // Against each edge the pixel's worst corner is the one its normal points least towards.
        bool inside = true;
        for (std::size_t k = 0; k < occluder.lines && inside; ++k) {
            const Line& line = lines[occluder.firstLine + k];
            const double worstX = x + (line.nx < 0.0 ? 1.0 : 0.0), worstY = y + (line.ny < 0.0 ? 1.0 : 0.0);
            inside = line.nx * worstX + line.ny * worstY >= line.c;
        }
        if (inside) return true;
    }
    if (occluder.ballRadius <= 0.0) return false;
    // The ball's outline is convex and its front convex on screen: corners bound both.
    const double u0 = screen.tangentX(x), u1 = screen.tangentX(x + 1.0);
    const double v0 = screen.tangentY(y), v1 = screen.tangentY(y + 1.0);
    const Ball& ball = occluder.ball;
    const double radius = occluder.ballRadius;
    return std::max({frontDepth(ball, radius, u0, v0), frontDepth(ball, radius, u1, v0),
                     frontDepth(ball, radius, u0, v1), frontDepth(ball, radius, u1, v1)}) < threshold;
}

// Which occluders' outlines reach each tile of the screen, nearest centre first, so a pixel's
// cover is looked for only among them, and no farther than it can help.
struct OccluderTiles {
    static constexpr int pixels = 8 * cellPixels;
    int columns = 0, rows = 0;
    std::vector<std::size_t> starts;  // tile t lists entries[starts[t] .. starts[t + 1])
    std::vector<std::size_t> entries;

    std::size_t tileOf(int column, int row) const
    {
        return static_cast<std::size_t>(row * cellPixels / pixels * columns + column * cellPixels / pixels);
    }
};

void sortIntoTiles(const Screen& screen, const std::vector<Occluder>& occluders, OccluderTiles& tiles)
{
    thread_local std::vector<std::size_t> order;
    order.clear();
    for (std::size_t j = 0; j < occluders.size(); ++j)
        if (occluders[j].left < occluders[j].right) order.push_back(j);
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return occluders[a].ball.depth < occluders[b].ball.depth; });
    tiles.columns = int(std::ceil(screen.width / OccluderTiles::pixels));
    tiles.rows = int(std::ceil(screen.height / OccluderTiles::pixels));
    const std::size_t tileCount = static_cast<std::size_t>(tiles.columns * tiles.rows);
    tiles.starts.assign(tileCount + 1, 0);
    // Twice over the occluders: count each tile's entries, then place them.
    for (int place = 0; place < 2; ++place) {
        if (place == 1) {
            for (std::size_t t = 0; t < tileCount; ++t) tiles.starts[t + 1] += tiles.starts[t];
            tiles.entries.resize(tiles.starts[tileCount]);
        }
        for (std::size_t j : order) {
            const Occluder& o = occluders[j];
            const auto tileRange = [](double from, double to, double origin, int count, int& first, int& last) {
                first = std::max(0, int(std::floor((from - origin) / OccluderTiles::pixels)));
                last = std::min(count - 1, int(std::floor((to - origin) / OccluderTiles::pixels)));
            };
            int column0, column1, row0, row1;
            tileRange(o.left, o.right, screen.left, tiles.columns, column0, column1);
            tileRange(o.bottom, o.top, screen.bottom, tiles.rows, row0, row1);
            for (int row = row0; row <= row1; ++row) {
                for (int column = column0; column <= column1; ++column) {
                    const std::size_t t = static_cast<std::size_t>(row * tiles.columns + column);
                    if (place == 0)
                        ++tiles.starts[t + 1];
                    else
                        tiles.entries[tiles.starts[t]++] = j;
                }
            }
        }
    }
    // Placing advanced each start to the next tile's; step them back.
    for (std::size_t t = tileCount; t > 0; --t) tiles.starts[t] = tiles.starts[t - 1];
    tiles.starts[0] = 0;
}

// Which rays can carry the samples of a square of screen: those within an angle (given by its
// cosine and sine) of the ray through its middle.
struct Spread {
    double cosine, sine;
};

// The nearest depth along the view at which the ball can meet rays within the spread of the ray
// (u, v, -1), or infinity when none of them meets it.
double nearestWithin(const Ball& ball, double radius, double distance, double cosReach, const Spread& spread,
                     double u, double v)
{
    const double length = std::sqrt(u * u + v * v + 1.0);
    const double along = u * ball.x + v * ball.y - ball.z;
    const double cosApart = along / (length * distance);
    if (cosApart < cosReach) return std::numeric_limits<double>::infinity();
    const double cx = v * ball.z + ball.y, cy = -ball.x - u * ball.z, cz = u * ball.y - v * ball.x;
    const double sinApart = std::sqrt(cx * cx + cy * cy + cz * cz) / (length * distance);
    // Towards its outline the ball lies deeper: a ray at angle t from the centre's direction
    // enters it at distance D cos t - sqrt(r² - D² sin² t), which grows with t. The samples are
    // seen along rays within the spread of the middle one, each at most that much farther from
    // the view axis than the middle.
    double cosLeast = 1.0, sinLeast = 0.0;
    if (sinApart * spread.cosine > cosApart * spread.sine) {  // the angle apart exceeds the spread
        cosLeast = cosApart * spread.cosine + sinApart * spread.sine;
        sinLeast = sinApart * spread.cosine - cosApart * spread.sine;
    }
    const double sine = distance * sinLeast;
    const double entry = distance * cosLeast - std::sqrt(std::max(0.0, radius * radius - sine * sine));
    const double cosOffAxis = (spread.cosine - std::sqrt(u * u + v * v) * spread.sine) / length;
    return entry * std::max(0.0, cosOffAxis);
}

struct Candidate {
    const Ball* ball;
    double radius;     // of the ball that holds its vertices
    double nearest;    // its nearest point's depth along the view
    CellBounds cells;  // where its samples can fall
};

bool coveredNearer(const Screen& screen, const Candidate& candidate, double depthMargin, const CoverGrid& grid,
                   const Polyhedron& shape, std::vector<Occluder>& occluders, std::vector<Line>& lines,
                   const OccluderTiles& tiles, std::size_t self)
{
    const Ball& ball = *candidate.ball;
    const double radius = candidate.radius;
    // The occluders must be nearer than the ball's nearest point by the margin, in normalised
    // device depth, which is -e + f / distance.
    const auto thresholdFor = [&](double depth) { return screen.lens.f / (screen.lens.f / depth - depthMargin); };
    const double threshold = thresholdFor(candidate.nearest);
    const CellBounds& cells = candidate.cells;
    // A square of screen whose rays all pass the ball by more than its angular radius needs no
    // cover: on screen an angle moves a point by at least pixelsPerTangent times it, so a ray
    // through the square lies within half its diagonal (and the edge allowance) of the ray through
    // its middle. Angles go by their sines and cosines: no trigonometry per cell. The slack keeps
    // rounding from taking a square at the very edge of the reach for one beyond it.
    const double distance = std::sqrt(ball.x * ball.x + ball.y * ball.y + ball.z * ball.z);
    const double ballAngle = std::asin(std::min(1.0, radius / distance));
    const auto spreadOf = [&](double pixels) {
        const double angle =
            (drawing.conservativeShapes ? pixels * std::sqrt(0.5) + edgePixels : 0.0) / screen.pixelsPerTangent;
        return std::pair<Spread, double>{{std::cos(angle), std::sin(angle)}, std::cos(ballAngle + angle) - 1e-12};
    };
    const auto [cellSpread, cellReach] = spreadOf(cellPixels);
    const auto [pixelSpread, pixelReach] = spreadOf(1.0);
    // Cells no single nearer sphere covers whole are looked at pixel by pixel, against the
    // spheres whose outlines reach this one's.
    const auto pixelsCovered = [&](int column, int row) {
        const std::size_t tile = tiles.tileOf(column, row);
        const std::size_t* first = tiles.entries.data() + tiles.starts[tile];
        const std::size_t* last = tiles.entries.data() + tiles.starts[tile + 1];
        std::size_t lastCover = self;
        for (int y = 0; y < cellPixels; ++y) {
            const double pixelY = screen.bottom + row * cellPixels + y;
            const double v = screen.tangentY(pixelY + 0.5);
            for (int x = 0; x < cellPixels; ++x) {
                const double pixelX = screen.left + column * cellPixels + x;
                const double pixelNearest = nearestWithin(ball, radius, distance, pixelReach, pixelSpread,
                                                          screen.tangentX(pixelX + 0.5), v);
                if (pixelNearest == std::numeric_limits<double>::infinity()) continue;
                const double pixelThreshold = thresholdFor(std::max(candidate.nearest, pixelNearest));
                if (lastCover != self &&
                    coversPixel(screen, shape, occluders[lastCover], lines, pixelX, pixelY, pixelThreshold))
                    continue;
                lastCover = self;
                for (const std::size_t* j = first; j != last; ++j) {
                    // Nothing of a sphere lies nearer than its centre less its radius.
                    if (occluders[*j].ball.depth - radius >= pixelThreshold) break;
                    if (*j == self) continue;
                    if (coversPixel(screen, shape, occluders[*j], lines, pixelX, pixelY, pixelThreshold)) {
                        lastCover = *j;
                        break;
                    }
                }
                if (lastCover == self) return false;
            }
        }
        return true;
    };
    for (int row = cells.row0; row <= cells.row1; ++row) {
        const double v = screen.tangentY(screen.bottom + (row + 0.5) * cellPixels);
        for (int column = cells.column0; column <= cells.column1; ++column) {
            const double cell = grid.at(column, row);
            if (cell < threshold) continue;
            const double u = screen.tangentX(screen.left + (column + 0.5) * cellPixels);
            const double cellNearest = nearestWithin(ball, radius, distance, cellReach, cellSpread, u, v);
            if (cellNearest == std::numeric_limits<double>::infinity()) continue;
            if (cell < thresholdFor(std::max(candidate.nearest, cellNearest))) continue;
            if (!drawing.conservativeShapes || !pixelsCovered(column, row)) return false;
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

void findHiddenSpheres(const OcclusionView& view, const std::vector<float>& centres, const QuadricSphere& sphere,
                       std::vector<bool>& hidden)
{
    const double radius = sphere.radius;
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
    // Kept from call to call: a frame asks once a pass, and fresh buffers cost more than the work.
    thread_local std::vector<Ball> balls;
    thread_local CoverGrid grid;
    thread_local std::vector<Occluder> occluders;
    thread_local std::vector<Line> lines;
    balls.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double x = centres[3 * i], y = centres[3 * i + 1], z = centres[3 * i + 2];
        Ball& ball = balls[i];
        ball.x = m[0] * x + m[4] * y + m[8] * z + m[12];
        ball.y = m[1] * x + m[5] * y + m[9] * z + m[13];
        ball.z = m[2] * x + m[6] * y + m[10] * z + m[14];
        ball.depth = -ball.z;
    }

    grid.columns = (view.viewport[2] + cellPixels - 1) / cellPixels;
    grid.rows = (view.viewport[3] + cellPixels - 1) / cellPixels;
    grid.fullColumns = view.viewport[2] / cellPixels;
    grid.fullRows = view.viewport[3] / cellPixels;

    const double outer = radius * outerShare;
    // Only a sphere wholly on screen, and beyond the near plane, can be hidden; occluders matter
    // only where such spheres lie.
    thread_local std::vector<Candidate> candidates;
    candidates.clear();
    CellBounds limit{grid.fullColumns, -1, grid.fullRows, -1};
    for (std::size_t i = 0; i < count; ++i) {
        Candidate candidate{&balls[i], outer, balls[i].depth - outer, {}};
        if (candidate.nearest <= screen.lens.nearDepth) continue;
        if (!candidateCells(screen, balls[i], outer, grid, candidate.cells)) continue;
        candidates.push_back(candidate);
        limit = {std::min(limit.column0, candidate.cells.column0), std::max(limit.column1, candidate.cells.column1),
                 std::min(limit.row0, candidate.cells.row0), std::max(limit.row1, candidate.cells.row1)};
    }
    if (candidates.empty()) return;

    grid.depth.assign(static_cast<std::size_t>(grid.columns * grid.rows), std::numeric_limits<double>::infinity());
    const double rotation[9] = {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
    // What depends on the sphere alone is worked out once per sphere, not once per frame.
    thread_local std::vector<float> builtFrom;
    thread_local Polyhedron unturned, shape;
    thread_local double inscribed = 0.0;
    if (builtFrom != sphere.positions) {
        unturned = polyhedronOf(sphere);
        inscribed = inscribedRadius(sphere);
        builtFrom = sphere.positions;
    }
    turn(unturned, rotation, shape);
    // Only a sphere wholly between the near and far planes draws all of its front.
    const auto wholeInDepth = [&](const Ball& ball) {
        return ball.depth - outer > screen.lens.nearDepth * (1.0 + 1e-6) &&
               ball.depth + outer < screen.lens.farDepth * (1.0 - 1e-6);
    };

    occluders.assign(count, Occluder{});
    lines.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const Ball& ball = balls[i];
        Occluder& occluder = occluders[i];
        occluder.ball = ball;
        if (!wholeInDepth(ball)) continue;
        double ballRadius = radius;
        if (drawing.conservativeShapes) {
            // Shrunk so its outline stays more than the edge allowance inside the faces' outline:
            // on screen an angle moves a point by at least pixelsPerTangent times the angle.
            const double distance = std::sqrt(ball.x * ball.x + ball.y * ball.y + ball.z * ball.z);
            ballRadius = inscribed * innerShare - 1.5 * edgePixels * distance / screen.pixelsPerTangent;
            outlineOf(screen, ball, outer, occluder.left, occluder.right, occluder.bottom, occluder.top);
        }
        if (ballRadius > 0.0) {
            occluder.ballRadius = ballRadius;
            drawOccluder(screen, ball, ballRadius, limit, grid);
        }
    }

    thread_local OccluderTiles tiles;
    sortIntoTiles(screen, occluders, tiles);
    const double depthMargin =
        2.0 * (depthSteps / std::ldexp(1.0, view.depthBits) + depthRounding) / (view.depthFar - view.depthNear);
    for (const Candidate& candidate : candidates) {
        const std::size_t i = static_cast<std::size_t>(candidate.ball - balls.data());
        hidden[i] = coveredNearer(screen, candidate, depthMargin, grid, shape, occluders, lines, tiles, i);
    }
}
