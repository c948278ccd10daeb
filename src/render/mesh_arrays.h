// The arrays a mesh is sent from, per mesh and scale, built once and kept: its corners folded onto
// the distinct (position, texture coordinate) pairs they use, those scaled, and the bounds of each run
// of triangles exact drawing tests. Rebuilt only where the mesh changed: new faces rebuild everything,
// moved positions (the trapdoor's corners) only the positions and bounds, a new texture coordinate
// current at the start only the vertices that take it.
#pragma once

#include <cstddef>
#include <vector>

namespace Wavorin {
struct ObjStruct;
}

// Triangles of a mesh tested together: small enough to drop the hidden parts of the terrain, large
// enough that the tests cost little beside the vertices.
constexpr std::size_t trianglesPerRun = 8;

struct MeshArrays {
    // What they were built from.
    std::vector<int> vertexIndices, texCoordIndices;
    std::vector<float> vertices, sourceTexCoords;
    float atStart[4] = {0.0f, 0.0f, 0.0f, 1.0f};

    std::vector<int> position;         // per distinct vertex: its first float in `vertices`
    std::vector<int> texCoord;         // per distinct vertex: its first float in the texture
                                       // coordinates, or -1 for the coordinate current at the start
    std::vector<unsigned> corners;     // per drawn corner, in order: its distinct vertex
    std::vector<unsigned> fromStart;   // the distinct vertices that take the coordinate current at the start
    std::vector<float> positions;      // x, y, z per distinct vertex, times scale
    std::vector<float> texCoords;      // s, t, r, q per distinct vertex as GL holds it: (s, t) times scale,
                                       // r 0 and q 1 as glTexCoord2f leaves them
    float low[3] = {0, 0, 0}, high[3] = {0, 0, 0};  // the whole mesh's drawn corners
    // Changes whenever positions or texCoords do, to a number no arrays had before: what GL holds
    // of them is up to date while it is the same.
    unsigned long long version = 0;
    std::vector<float> runLow, runHigh;  // x, y, z per run of trianglesPerRun triangles
};

// The arrays of this mesh at this scale with `atStart` the texture coordinate GL holds as drawing
// starts, as drawing them corner by corner would send them.
const MeshArrays& meshArraysOf(const Wavorin::ObjStruct& mesh, float scale, const float atStart[4]);
