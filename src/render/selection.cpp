// Hit records without GL: the record list, and primitives transformed, clipped and culled as the GL
// library does it in selection mode.
#include "render/selection.h"

#include <cmath>

namespace {
// One more word, written only while the buffer has room; GL counts it either way.
void writeWord(HitRecords& records, std::uint32_t word)
{
    if (records.wordsWritten < selectionBufferWords) records.words[records.wordsWritten] = word;
    ++records.wordsWritten;
}

void writeRecord(HitRecords& records)
{
    writeWord(records, 1u);
    writeWord(records, depthWord(records.minDepth));
    writeWord(records, depthWord(records.maxDepth));
    writeWord(records, records.name);
    ++records.hits;
    records.hitSinceLastRecord = false;
    records.minDepth = 1.0f;
    records.maxDepth = -1.0f;
}

// A vertex after the transform: clip coordinates, window coordinates (y up) and the planes of the
// view volume it lies beyond, one bit each in the order x <= w, -w <= x, y <= w, -w <= y, -w <= z, z <= w.
struct ClipVertex {
    float clip[4];
    float window[3];
    unsigned outside;
};

// The distance of a clip position inside one plane of the view volume, as a plane dot product
// whose zero terms drop out.
float insideBy(const float clip[4], int plane)
{
    switch (plane) {
    case 0: return clip[3] - clip[0];
    case 1: return clip[0] + clip[3];
    case 2: return clip[3] - clip[1];
    case 3: return clip[1] + clip[3];
    case 4: return clip[2] + clip[3];
    default: return clip[3] - clip[2];
    }
}

unsigned outsidePlanes(const float clip[4])
{
    unsigned mask = 0;
    for (int plane = 0; plane < 6; ++plane)
        if (insideBy(clip, plane) < 0.0f) mask |= 1u << plane;
    return mask;
}

void toWindow(const SelectionTransform& transform, ClipVertex& vertex)
{
    const float overW = 1.0f / vertex.clip[3];
    for (int axis = 0; axis < 3; ++axis)
        vertex.window[axis] = vertex.clip[axis] * overW * transform.viewportScale[axis] + transform.viewportOffset[axis];
}

// clip = modelViewProjection x (x, y, z, 1): the first column scaled, then each further column
// added, rounding at every step and never fused, as the vertex stage computes it.
ClipVertex transformed(const SelectionTransform& transform, const float* position)
{
    const float* m = transform.modelViewProjection;
    ClipVertex vertex{};
    for (int row = 0; row < 4; ++row) {
        float sum = m[row] * position[0];
        sum = m[4 + row] * position[1] + sum;
        sum = m[8 + row] * position[2] + sum;
        vertex.clip[row] = m[12 + row] + sum;
    }
    vertex.outside = outsidePlanes(vertex.clip);
    toWindow(transform, vertex);
    return vertex;
}

// The point where an edge meets the plane, in clip coordinates, found from the end nearer to
// the plane (from the outside end on a tie).
ClipVertex crossing(const SelectionTransform& transform, const ClipVertex& out, const ClipVertex& in, float outBy,
                    float inBy)
{
    const bool fromInside = std::fabs(inBy) < std::fabs(outBy);
    const ClipVertex& from = fromInside ? in : out;
    const ClipVertex& to = fromInside ? out : in;
    const float fromBy = fromInside ? inBy : outBy;
    const float toBy = fromInside ? outBy : inBy;
    const float t = fromBy / (fromBy - toBy);
    ClipVertex vertex{};
    for (int i = 0; i < 4; ++i) vertex.clip[i] = from.clip[i] + t * (to.clip[i] - from.clip[i]);
    vertex.outside = 0;
    toWindow(transform, vertex);
    return vertex;
}

// Normalised device depth -1 .. 1 to window depth, worked out in double precision as GL does.
float depthScale(const float depthRange[2]) { return static_cast<float>(0.5 * (double(depthRange[1]) - depthRange[0])); }
float depthOffset(const float depthRange[2]) { return static_cast<float>(0.5 * (double(depthRange[0]) + depthRange[1])); }

constexpr int maxPolygonCorners = 3 + 6;

struct Polygon {
    ClipVertex corner[maxPolygonCorners];
    bool edge[maxPolygonCorners];  // the edge from corner i to the next one is drawn in line mode
    int count = 0;
};

// The triangle clipped plane by plane; an edge along a plane of the volume is never drawn.
void clipPolygon(const SelectionTransform& transform, Polygon& polygon, unsigned planes)
{
    for (int plane = 0; plane < 6 && polygon.count >= 3; ++plane) {
        if ((planes & (1u << plane)) == 0) continue;
        Polygon clipped;
        const ClipVertex* previous = &polygon.corner[0];
        bool previousEdge = polygon.edge[0];
        float previousBy = insideBy(previous->clip, plane);
        for (int i = 1; i <= polygon.count; ++i) {
            const int at = i == polygon.count ? 0 : i;
            const ClipVertex* vertex = &polygon.corner[at];
            const bool vertexEdge = polygon.edge[at];
            const float by = insideBy(vertex->clip, plane);
            if (previousBy >= 0.0f) {
                clipped.corner[clipped.count] = *previous;
                clipped.edge[clipped.count++] = previousEdge;
            }
            if ((by < 0.0f) != (previousBy < 0.0f)) {
                if (by < 0.0f) {
                    clipped.corner[clipped.count] = crossing(transform, *vertex, *previous, by, previousBy);
                    clipped.edge[clipped.count++] = false;
                } else {
                    clipped.corner[clipped.count] = crossing(transform, *previous, *vertex, previousBy, by);
                    clipped.edge[clipped.count++] = previousEdge;
                }
            }
            previous = vertex;
            previousEdge = vertexEdge;
            previousBy = by;
        }
        polygon = clipped;
    }
}

// Whether a triangle faces the viewer, from twice its signed window area: positive when
// counter-clockwise with y up. A triangle of no area counts as a back face.
bool frontFacing(const SelectionTransform& transform, const ClipVertex& a, const ClipVertex& b, const ClipVertex& c)
{
    const float ex = a.window[0] - c.window[0];
    const float ey = a.window[1] - c.window[1];
    const float fx = b.window[0] - c.window[0];
    const float fy = b.window[1] - c.window[1];
    const float area = ex * fy - ey * fx;
    return area != 0.0f && (area > 0.0f) == transform.frontCounterClockwise;
}

// The depths of a triangle that survives culling, or in line mode of its drawn edges (edge i runs
// from corner i to the next).
void selectTriangle(HitRecords& records, const SelectionTransform& transform, const ClipVertex* const corner[3],
                    const bool edge[3])
{
    const bool front = frontFacing(transform, *corner[0], *corner[1], *corner[2]);
    if (front ? transform.cullFront : transform.cullBack) return;
    const bool lines = front ? transform.frontLines : transform.backLines;
    for (int i = 0; i < 3; ++i) {
        if (!lines) {
            mergeDepth(records, corner[i]->window[2]);
        } else if (edge[i]) {
            mergeDepth(records, corner[i]->window[2]);
            mergeDepth(records, corner[(i + 1) % 3]->window[2]);
        }
    }
}

// The clipped polygon as a fan of triangles, each ending at the first corner; only the first
// and the last of them carry the polygon's first and last edges.
void selectPolygon(HitRecords& records, const SelectionTransform& transform, const Polygon& polygon)
{
    for (int i = 2; i < polygon.count; ++i) {
        const ClipVertex* const corner[3] = {&polygon.corner[i - 1], &polygon.corner[i], &polygon.corner[0]};
        const bool edge[3] = {polygon.edge[i - 1], i == polygon.count - 1 && polygon.edge[i], i == 2 && polygon.edge[0]};
        selectTriangle(records, transform, corner, edge);
    }
}
}  // namespace

void startRecords(HitRecords& records) { records = HitRecords{}; }

void mergeDepth(HitRecords& records, float windowDepth)
{
    records.hitSinceLastRecord = true;
    if (windowDepth < records.minDepth) records.minDepth = windowDepth;
    if (windowDepth > records.maxDepth) records.maxDepth = windowDepth;
}

void loadName(HitRecords& records, std::uint32_t name)
{
    if (records.hitSinceLastRecord) writeRecord(records);
    records.name = name;
}

int finishRecords(HitRecords& records)
{
    if (records.hitSinceLastRecord) writeRecord(records);
    return records.wordsWritten > selectionBufferWords ? -1 : records.hits;
}

std::uint32_t depthWord(float windowDepth)
{
    // Scaled by a power of two, so exactly; the whole part taken as a 64-bit integer and its low
    // 32 bits kept.
    const float scaled = windowDepth * 4294967296.0f;
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(scaled));
}

void multiplyMatrices(const float a[16], const float b[16], float product[16])
{
    for (int row = 0; row < 4; ++row) {
        const float a0 = a[row], a1 = a[4 + row], a2 = a[8 + row], a3 = a[12 + row];
        for (int column = 0; column < 4; ++column) {
            const float* bColumn = b + 4 * column;
            product[4 * column + row] = a0 * bColumn[0] + a1 * bColumn[1] + a2 * bColumn[2] + a3 * bColumn[3];
        }
    }
}

SelectionTransform selectionTransformOf(const float projection[16], const float modelview[16], const int viewport[4],
                                        const float depthRange[2])
{
    SelectionTransform transform;
    multiplyMatrices(projection, modelview, transform.modelViewProjection);
    const float halfWidth = 0.5f * static_cast<float>(viewport[2]);
    const float halfHeight = 0.5f * static_cast<float>(viewport[3]);
    transform.viewportScale[0] = halfWidth;
    transform.viewportOffset[0] = halfWidth + static_cast<float>(viewport[0]);
    transform.viewportScale[1] = halfHeight;
    transform.viewportOffset[1] = halfHeight + static_cast<float>(viewport[1]);
    transform.viewportScale[2] = depthScale(depthRange);
    transform.viewportOffset[2] = depthOffset(depthRange);
    return transform;
}

void appendTriangles(std::vector<SelectionTriangle>& triangles, int first, int count)
{
    for (int i = 0; i + 2 < count; i += 3)
        triangles.push_back({{first + i, first + i + 1, first + i + 2}, {true, true, true}});
}

void appendTriangleFan(std::vector<SelectionTriangle>& triangles, int first, int count)
{
    for (int i = 1; i + 1 < count; ++i) triangles.push_back({{first + i, first + i + 1, first}, {true, true, true}});
}

// Each quad a, b, c, d as (a, b, d) and (b, c, d), its diagonal never drawn.
void appendQuads(std::vector<SelectionTriangle>& triangles, int first, int count)
{
    for (int i = 0; i + 3 < count; i += 4) {
        const int a = first + i, b = a + 1, c = a + 2, d = a + 3;
        triangles.push_back({{a, b, d}, {true, false, true}});
        triangles.push_back({{b, c, d}, {true, true, false}});
    }
}

// The strip's quad over vertices i .. i + 3 is a, b, c, d = (i, i + 1, i + 3, i + 2), split as
// (a, b, c) and (a, c, d).
void appendQuadStrip(std::vector<SelectionTriangle>& triangles, int first, int count)
{
    for (int i = 0; i + 3 < count; i += 2) {
        const int a = first + i, b = a + 1, c = a + 3, d = a + 2;
        triangles.push_back({{a, b, c}, {true, true, false}});
        triangles.push_back({{a, c, d}, {false, true, true}});
    }
}

void selectTriangles(HitRecords& records, const SelectionTransform& transform, const float* positions,
                     const std::vector<SelectionTriangle>& triangles)
{
    for (const SelectionTriangle& triangle : triangles) {
        Polygon polygon;
        polygon.count = 3;
        unsigned anyOutside = 0, allOutside = ~0u;
        for (int i = 0; i < 3; ++i) {
            polygon.corner[i] = transformed(transform, positions + 3 * triangle.corner[i]);
            polygon.edge[i] = triangle.edge[i];
            anyOutside |= polygon.corner[i].outside;
            allOutside &= polygon.corner[i].outside;
        }
        if (allOutside != 0) continue;
        if (anyOutside == 0) {
            const ClipVertex* const corner[3] = {&polygon.corner[0], &polygon.corner[1], &polygon.corner[2]};
            selectTriangle(records, transform, corner, triangle.edge);
            continue;
        }
        clipPolygon(transform, polygon, anyOutside);
        selectPolygon(records, transform, polygon);
    }
}

void selectPoints(HitRecords& records, const SelectionTransform& transform, const float* positions, int count)
{
    for (int i = 0; i < count; ++i) {
        const ClipVertex vertex = transformed(transform, positions + 3 * i);
        if (vertex.outside == 0) mergeDepth(records, vertex.window[2]);
    }
}

void selectRasterPosition(HitRecords& records, const float projection[16], const float modelview[16],
                          const float depthRange[2], const float object[4])
{
    const auto transformPoint = [](const float m[16], const float in[4], float out[4]) {
        for (int row = 0; row < 4; ++row)
            out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2] + m[12 + row] * in[3];
    };
    float eye[4], clip[4];
    transformPoint(modelview, object, eye);
    transformPoint(projection, eye, clip);
    if (clip[2] > clip[3] || clip[2] < -clip[3]) return;
    if (clip[0] > clip[3] || clip[0] < -clip[3] || clip[1] > clip[3] || clip[1] < -clip[3]) return;
    const float overW = clip[3] == 0.0f ? 1.0f : 1.0f / clip[3];
    mergeDepth(records, clip[2] * overW * depthScale(depthRange) + depthOffset(depthRange));
}
