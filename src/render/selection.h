// A pick's hit records worked out by the game, as GL's selection mode would write them: each
// primitive transformed, clipped to the pick volume and culled in single precision the way the GL
// library does it, its window depths merged into the record of the name in force. Pure maths;
// geometry_gl.cpp and selection_gl.cpp feed it what GL holds.
#pragma once

#include <cstdint>
#include <vector>

constexpr int selectionBufferWords = 64;

// The records of one pick. The name stack holds one name, so every record is four words: 1, the
// minimum and maximum depth, the name.
struct HitRecords {
    std::uint32_t words[selectionBufferWords] = {};
    int wordsWritten = 0;  // counting those that did not fit
    int hits = 0;
    std::uint32_t name = 0;
    bool hitSinceLastRecord = false;
    float minDepth = 1.0f;
    float maxDepth = -1.0f;
};

// An empty buffer with the name 0 on the stack.
void startRecords(HitRecords& records);
// A window depth that met the volume, in the record now open.
void mergeDepth(HitRecords& records, float windowDepth);
// Replaces the name: a record is written first when anything met the volume under the old one,
// even when the name stays the same.
void loadName(HitRecords& records, std::uint32_t name);
// Writes the open record; the number of records, or -1 when they did not all fit.
int finishRecords(HitRecords& records);
// A window depth from 0 to 1 as the unsigned word of a record: scaled by 2^32 and truncated, the
// depth 1 wrapping to 0.
std::uint32_t depthWord(float windowDepth);

// What GL holds while a primitive is sent.
struct SelectionTransform {
    float modelViewProjection[16];  // projection x modelview, column-major
    float viewportScale[3];
    float viewportOffset[3];
    bool cullFront = false;
    bool cullBack = false;
    bool frontCounterClockwise = true;
    bool frontLines = false;  // front faces drawn as their edges (polygon mode GL_LINE)
    bool backLines = false;
};

// matrices column-major; viewport x, y, width, height; depthRange near, far.
SelectionTransform selectionTransformOf(const float projection[16], const float modelview[16], const int viewport[4],
                                        const float depthRange[2]);
// product = a x b, column-major, each entry summed in single precision in GL's order.
void multiplyMatrices(const float a[16], const float b[16], float product[16]);

// One triangle of a primitive as GL splits it: three vertex numbers, and for each edge (corner i
// to corner i + 1) whether line mode draws it.
struct SelectionTriangle {
    int corner[3];
    bool edge[3];
};

// The triangles GL makes of its primitives over vertices first .. first + count - 1.
void appendTriangles(std::vector<SelectionTriangle>& triangles, int first, int count);
void appendTriangleFan(std::vector<SelectionTriangle>& triangles, int first, int count);
void appendQuadStrip(std::vector<SelectionTriangle>& triangles, int first, int count);
void appendQuads(std::vector<SelectionTriangle>& triangles, int first, int count);

// positions: x, y, z per vertex, in object coordinates.
void selectTriangles(HitRecords& records, const SelectionTransform& transform, const float* positions,
                     const std::vector<SelectionTriangle>& triangles);
// Points count by their centre alone, whatever their size.
void selectPoints(HitRecords& records, const SelectionTransform& transform, const float* positions, int count);
// A raster position counts when it lies in the view volume of the projection in force (the
// overlay's own, without the pick matrix); object: x, y, z, w.
void selectRasterPosition(HitRecords& records, const float projection[16], const float modelview[16],
                          const float depthRange[2], const float object[4]);

// The GL side (selection_gl.cpp).
// The transform, culling and polygon mode GL holds now.
SelectionTransform currentSelectionTransform();
// The selection name for what follows: glLoadName, or in the pick frame the record list's own.
void loadSelectionName(unsigned name);
// glRasterPos2f, which in the pick frame also counts as a hit where GL's selection would count one.
void setRasterPosition(float x, float y);
// Whether the frame only picks: the game's own pick frame, or GL's selection or feedback mode. What
// is drawn for the player's eye alone (the aids) is left out of it.
bool framePicks();
