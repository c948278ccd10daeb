// Clip-volume tests, the quadric sphere's triangles and the mirror's window, all without GL.
#include "render/geometry.h"

#include "render/drawing_state.h"

#include <algorithm>
#include <cmath>

namespace {
// GL transforms in single precision; anything nearer a plane than this share of the terms involved
// counts as touching it.
constexpr double roundingShare = 1e-5;
// Pixels added around what can show on screen (the mirror's rectangle, a sprite's square): covers
// multisample positions, wireframe lines and rounding.
constexpr int borderPixels = 2;
// GLU's quadric caches hold this many angles.
constexpr int quadricCacheSize = 240;

// Rows of clip = projection x modelview, each as (x, y, z, w) coefficients of an object point.
void clipRows(const float projection[16], const float modelview[16], double rows[4][4])
{
    // GL stores matrices by column, so entry (row, column) sits at 4 * column + row. The result is
    // stored by row instead, which lets clipVolumeOf combine whole rows into planes.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) sum += double(projection[4 * k + row]) * double(modelview[4 * column + k]);
            rows[row][column] = sum;
        }
    }
}

void clipPoint(const double rows[4][4], const float point[3], double out[4])
{
    // The point's own w is taken as 1, so the fourth coefficient of each row is added unscaled.
    for (int row = 0; row < 4; ++row)
        out[row] = rows[row][0] * point[0] + rows[row][1] * point[1] + rows[row][2] * point[2] + rows[row][3];
}

// The plane's value at point, and the size of the terms that went into it.
double planeAt(const double plane[4], const double point[3], double& termSize)
{
    // Large terms can cancel: 100 and -100 give a value near 0, yet its rounding error grows with
    // their size, 200. The tolerance in beyond is therefore measured against this sum, not against
    // the value.
    termSize = std::fabs(plane[0] * point[0]) + std::fabs(plane[1] * point[1]) + std::fabs(plane[2] * point[2]) +
               std::fabs(plane[3]);
    return plane[0] * point[0] + plane[1] * point[1] + plane[2] * point[2] + plane[3];
}

bool beyond(double value, double reach, double termSize)
{
    // Only a clear miss counts; touching does not. With reach 1 and termSize 9 the slack is 1e-5 *
    // 10 = 0.0001, so the value must lie below -1.0001. Value and reach must share one scale, but
    // the plane need not be normalised.
    return value + reach < -roundingShare * (termSize + reach);
}
}  // namespace

// Each bound such as x / w >= left is rewritten as x - left * w >= 0, which is linear in the
// object point and needs no division. A point is inside when all six planes give zero or more.
ClipVolume clipVolumeOf(const float projection[16], const float modelview[16], const ScreenRegion& region)
{
    double rows[4][4];
    clipRows(projection, modelview, rows);
    const double* x = rows[0];
    const double* y = rows[1];
    const double* z = rows[2];
    const double* w = rows[3];
    ClipVolume volume{};
    for (int j = 0; j < 4; ++j) {
        volume.plane[0][j] = x[j] - region.left * w[j];
        volume.plane[1][j] = region.right * w[j] - x[j];
        volume.plane[2][j] = y[j] - region.bottom * w[j];
        volume.plane[3][j] = region.top * w[j] - y[j];
        // Depth keeps the full range from -w to w; the region narrows only the sides.
        volume.plane[4][j] = z[j] + w[j];
        volume.plane[5][j] = w[j] - z[j];
    }
    return volume;
}

bool sphereOutside(const ClipVolume& volume, const float centre[3], float radius)
{
    const double point[3] = {centre[0], centre[1], centre[2]};
    for (const double* plane : volume.plane) {
        // The planes are not of unit length, so the radius is scaled to match. A normal of length
        // 2 with radius 0.5 and boundScale 1.01 gives a reach of 1.01.
        const double normalLength = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
        double termSize = 0.0;
        const double value = planeAt(plane, point, termSize);
        if (beyond(value, double(radius) * drawing.boundScale * normalLength, termSize)) return true;
    }
    // False does not prove that the sphere is visible: near a corner of the volume it can lie
    // outside without any single plane excluding it. Such a sphere is drawn for nothing, but no
    // visible one is lost.
    return false;
}

bool boxOutside(const ClipVolume& volume, const float low[3], const float high[3])
{
    double centre[3], half[3];
    // The box becomes a centre and half sizes, which assumes low <= high on each axis; boundScale
    // then grows it evenly about the centre.
    for (int i = 0; i < 3; ++i) {
        centre[i] = 0.5 * (double(low[i]) + double(high[i]));
        half[i] = 0.5 * (double(high[i]) - double(low[i])) * drawing.boundScale;
    }
    for (const double* plane : volume.plane) {
        // This is how far the box extends from its centre along the plane's normal, taken at the
        // corner farthest inwards. A normal of (1, -2, 0) with half sizes (3, 1, 5) gives 3 + 2 +
        // 0 = 5.
        const double reach = std::fabs(plane[0]) * half[0] + std::fabs(plane[1]) * half[1] + std::fabs(plane[2]) * half[2];
        double termSize = 0.0;
        const double value = planeAt(plane, centre, termSize);
        if (beyond(value, reach, termSize)) return true;
    }
    return false;
}

bool pointOutside(const ClipVolume& volume, const float point[3])
{
    const double at[3] = {point[0], point[1], point[2]};
    // A point has no reach, so boundScale plays no part and only the rounding slack keeps a point
    // on the edge.
    for (const double* plane : volume.plane) {
        double termSize = 0.0;
        const double value = planeAt(plane, at, termSize);
        if (beyond(value, 0.0, termSize)) return true;
    }
    return false;
}

ScreenRegion spriteRegion(float size, const int viewport[4])
{
    // A sprite whose centre is off screen can still show part of its square, so the region grows
    // by half the size plus the border. Sizes below 1 count as one pixel.
    const double reach = 0.5 * std::max(size, 1.0f) * drawing.boundScale + borderPixels;
    // The viewport spans 2 units, hence the factor 2. Size 32 at boundScale 1.01 reaches 18.16
    // pixels, which in an 800 pixel viewport is 0.0454, so left becomes -1.0454. The floor of 1
    // avoids dividing by zero.
    const double across = 2.0 * reach / std::max(viewport[2], 1);
    const double up = 2.0 * reach / std::max(viewport[3], 1);
    ScreenRegion region;
    region.left = -1.0 - across;
    region.right = 1.0 + across;
    region.bottom = -1.0 - up;
    region.top = 1.0 + up;
    return region;
}

// The quadric's own arithmetic: angles as floats, sines and cosines in double stored as floats,
// vertex coordinates as float products, the poles forced to a point.
std::vector<SelectionTriangle> sphereTriangles(const QuadricSphere& sphere)
{
    // Triangles follow the order of the pieces: the cap at +z, the cap at -z, then the strips from
    // the +z side down.
    std::vector<SelectionTriangle> triangles;
    for (const SpherePiece& piece : sphere.pieces) {
        if (piece.kind == SpherePiece::fan)
            appendTriangleFan(triangles, piece.first, piece.count);
        else
            appendQuadStrip(triangles, piece.first, piece.count);
    }
    return triangles;
}

QuadricSphere quadricSphere(float radius, int slices, int stacks)
{
    QuadricSphere sphere;
    // The counts are stored as asked for, before the clamp below; the vertices follow the clamped
    // ones.
    sphere.radius = radius;
    sphere.slices = slices;
    sphere.stacks = stacks;
    slices = std::min(slices, quadricCacheSize - 1);
    stacks = std::min(stacks, quadricCacheSize - 1);
    // A sphere that cannot be built comes back without pieces or vertices, so sphereTriangles
    // gives an empty list for it.
    if (slices < 2 || stacks < 1 || radius < 0.0f) return sphere;

    constexpr double pi = 3.14159265358979323846;
    const double r = radius;
    std::vector<float> sinA(slices + 1), cosA(slices + 1);
    std::vector<float> normalSinB(stacks + 1), normalCosB(stacks + 1), sinB(stacks + 1), cosB(stacks + 1);
    for (int i = 0; i < slices; ++i) {
        const float angle = static_cast<float>(2 * pi * i / slices);
        sinA[i] = static_cast<float>(std::sin(double(angle)));
        cosA[i] = static_cast<float>(std::cos(double(angle)));
    }
    for (int j = 0; j <= stacks; ++j) {
        const float angle = static_cast<float>(pi * j / stacks);
        normalSinB[j] = static_cast<float>(std::sin(double(angle)));
        normalCosB[j] = static_cast<float>(std::cos(double(angle)));
        sinB[j] = static_cast<float>(r * std::sin(double(angle)));
        cosB[j] = static_cast<float>(r * std::cos(double(angle)));
    }
    // The sine of pi stored as a float is not exactly zero, so both ends are set by hand to close
    // the caps.
    sinB[0] = 0.0f;
    sinB[stacks] = 0.0f;
    // The loop above stops before this entry. Copying the first angle makes the ring end on
    // exactly the coordinates it began with, leaving no crack at the seam.
    sinA[slices] = sinA[0];
    cosA[slices] = cosA[0];

    int vertexCount = 0;
    // Each vertex takes the normal set last, as in immediate mode, so normal must be called before
    // vertex. After the build lastNormal holds the final normal of the sphere.
    const auto vertex = [&](float x, float y, float z) {
        sphere.positions.insert(sphere.positions.end(), {x, y, z});
        sphere.normals.insert(sphere.normals.end(), sphere.lastNormal, sphere.lastNormal + 3);
        ++vertexCount;
    };
    const auto normal = [&](float x, float y, float z) {
        sphere.lastNormal[0] = x;
        sphere.lastNormal[1] = y;
        sphere.lastNormal[2] = z;
    };
    // The count is taken from the vertices added since first, so this must be called once the
    // piece is complete.
    const auto piece = [&](SpherePiece::Kind kind, int first) {
        sphere.pieces.push_back({kind, first, vertexCount - first});
    };

    // The pole at +z, its ring walked backwards.
    int first = vertexCount;
    float ringSin = sinB[1], ringZ = cosB[1], normalSin = normalSinB[1], normalZ = normalCosB[1];
    normal(sinA[0] * normalSinB[0], cosA[0] * normalSinB[0], normalCosB[0]);
    vertex(0.0f, 0.0f, static_cast<float>(r));
    // Walking this ring backwards and the one at -z forwards gives both caps the same winding seen
    // from outside, which back-face culling relies on.
    for (int i = slices; i >= 0; --i) {
        normal(sinA[i] * normalSin, cosA[i] * normalSin, normalZ);
        vertex(ringSin * sinA[i], ringSin * cosA[i], ringZ);
    }
    piece(SpherePiece::fan, first);

    // The pole at -z. The quadric indexes its slice table by the stack count here.
    first = vertexCount;
    ringSin = sinB[stacks - 1];
    ringZ = cosB[stacks - 1];
    normalSin = normalSinB[stacks - 1];
    normalZ = normalCosB[stacks - 1];
    // The clamp keeps the index inside the slice table when there are more stacks than slices. The
    // choice hardly matters to the normal, as it is multiplied by a sine close to zero.
    const int poleSlice = std::min(stacks, slices);
    normal(sinA[poleSlice] * normalSinB[stacks], cosA[poleSlice] * normalSinB[stacks], normalCosB[stacks]);
    vertex(0.0f, 0.0f, static_cast<float>(-r));
    for (int i = 0; i <= slices; ++i) {
        normal(sinA[i] * normalSin, cosA[i] * normalSin, normalZ);
        vertex(ringSin * sinA[i], ringSin * cosA[i], ringZ);
    }
    piece(SpherePiece::fan, first);

    // The fans already cover the first and last stacks. With 10 stacks and 10 slices this makes 8
    // strips of 22 vertices, which with two fans of 12 comes to 200; with 2 stacks or fewer there
    // are none.
    for (int j = 1; j < stacks - 1; ++j) {
        first = vertexCount;
        for (int i = 0; i <= slices; ++i) {
            normal(sinA[i] * normalSinB[j + 1], cosA[i] * normalSinB[j + 1], normalCosB[j + 1]);
            vertex(sinB[j + 1] * sinA[i], sinB[j + 1] * cosA[i], cosB[j + 1]);
            normal(sinA[i] * normalSinB[j], cosA[i] * normalSinB[j], normalCosB[j]);
            vertex(sinB[j] * sinA[i], sinB[j] * cosA[i], cosB[j]);
        }
        piece(SpherePiece::quadStrip, first);
    }
    return sphere;
}

MirrorWindow mirrorWindow(const float projection[16], const float modelview[16], const int viewport[4],
                          const float corners[4][3], bool backFacesCulled)
{
    // The starting answer is visible, unscissored and as large as the viewport. Returning it
    // unchanged is the cautious result when no tighter rectangle can be worked out.
    MirrorWindow window{true, false, viewport[0], viewport[1], viewport[2], viewport[3]};
    double rows[4][4];
    clipRows(projection, modelview, rows);
    double clip[4][4];
    for (int c = 0; c < 4; ++c) clipPoint(rows, corners[c], clip[c]);

    // Off screen: every corner beyond the same side of the clip volume.
    for (int axis = 0; axis < 3; ++axis) {
        for (double sign : {-1.0, 1.0}) {
            // All four corners must miss the same side. Corners beyond different sides prove
            // nothing, since the quad may stretch across the screen between them.
            bool allBeyond = true;
            for (const double* p : clip) {
                const double value = p[3] + sign * p[axis];
                allBeyond = allBeyond && value < -roundingShare * (std::fabs(p[3]) + std::fabs(p[axis]));
            }
            if (allBeyond) {
                window.visible = false;
                return window;
            }
        }
    }

    // Only a quad wholly beyond the near plane projects to a rectangle that bounds it.
    for (const double* p : clip) {
        // Dividing by a w near or below zero would throw the corner far off or mirror it, so such
        // a quad keeps the whole viewport.
        if (p[2] + p[3] <= roundingShare * (std::fabs(p[2]) + std::fabs(p[3])) || p[3] <= 0.0) return window;
    }
    double windowX[4], windowY[4];
    for (int c = 0; c < 4; ++c) {
        windowX[c] = viewport[0] + (clip[c][0] / clip[c][3] + 1.0) * 0.5 * viewport[2];
        windowY[c] = viewport[1] + (clip[c][1] / clip[c][3] + 1.0) * 0.5 * viewport[3];
    }
    double area = 0.0, areaTerms = 0.0;
    for (int c = 0; c < 4; ++c) {
        const int n = (c + 1) % 4;
        // This sums twice the signed area, positive when the corners run counter-clockwise on
        // screen. The sizes of the terms are summed too, so a quad seen almost edge-on is not
        // rejected on rounding alone.
        area += windowX[c] * windowY[n] - windowX[n] * windowY[c];
        areaTerms += std::fabs(windowX[c] * windowY[n]) + std::fabs(windowX[n] * windowY[c]);
    }
    if (backFacesCulled && area < -roundingShare * areaTerms) {
        window.visible = false;
        return window;
    }

    // Edges round outwards before the border is added and the viewport clamps them. Corners from
    // 100.4 to 250.2 give 98 to 253, a width of 155.
    const int left = std::max(viewport[0], int(std::floor(*std::min_element(windowX, windowX + 4))) - borderPixels);
    const int right = std::min(viewport[0] + viewport[2],
                               int(std::ceil(*std::max_element(windowX, windowX + 4))) + borderPixels);
    const int bottom = std::max(viewport[1], int(std::floor(*std::min_element(windowY, windowY + 4))) - borderPixels);
    const int top = std::min(viewport[1] + viewport[3],
                             int(std::ceil(*std::max_element(windowY, windowY + 4))) + borderPixels);
    // Clamping can leave nothing, for example when the quad slips past a corner of the screen
    // without all its corners missing one side.
    if (right <= left || top <= bottom) {
        window.visible = false;
        return window;
    }
    window.scissor = true;
    window.x = left;
    window.y = bottom;
    window.width = right - left;
    window.height = top - bottom;
    return window;
}

ScreenRegion regionOf(const MirrorWindow& window, const int viewport[4])
{
    ScreenRegion region;
    // This reverses the pixel mapping in mirrorWindow, so the viewport's width and height must not
    // be zero. In an 800 pixel viewport starting at 0, a window from 200 to 600 becomes -0.5 to
    // 0.5, and the full viewport becomes -1 to 1.
    region.left = 2.0 * (window.x - viewport[0]) / viewport[2] - 1.0;
    region.right = 2.0 * (window.x + window.width - viewport[0]) / viewport[2] - 1.0;
    region.bottom = 2.0 * (window.y - viewport[1]) / viewport[3] - 1.0;
    region.top = 2.0 * (window.y + window.height - viewport[1]) / viewport[3] - 1.0;
    return region;
}
