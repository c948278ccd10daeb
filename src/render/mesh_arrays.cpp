// Building a mesh's arrays once and bringing them up to date where the mesh changed.
#include "render/mesh_arrays.h"

#include "assets/obj_struct.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>
#include <utility>

namespace {
// Turns an indexed mesh into flat arrays of distinct vertices, scaled, with boxes around runs of
// triangles, and keeps them per mesh address and scale. Each request compares the kept source
// copies with the mesh: changed faces or texture coordinates rebuild everything, moved vertices
// redo positions and boxes, and a new starting coordinate patches only the vertices that use it.
// This counter serves all entries, so two different states of any arrays never share a version.
unsigned long long lastVersion = 0;

// Compares bytes, not numbers: 0.0 and -0.0 count as a change, while a NaN with the same bits does
// not. The empty test keeps a possibly null data() away from memcmp.
template <typename T>
bool sameValues(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Numbers the distinct vertices in the order the corners first use them. The scaling steps read
// position, texCoord and corners, so this must run before them.
void foldCorners(MeshArrays& arrays, const Wavorin::ObjStruct& mesh)
{
    arrays.vertexIndices = mesh.vertexIndices;
    arrays.texCoordIndices = mesh.texCoordIndices;
    arrays.sourceTexCoords = mesh.texCoords;
    arrays.position.clear();
    arrays.texCoord.clear();
    arrays.corners.clear();
    arrays.fromStart.clear();
    const long long texCoordFloats = static_cast<long long>(mesh.texCoords.size());
    std::unordered_map<long long, unsigned> distinct;
    int carried = -1;  // a corner without a coordinate keeps the previous corner's
    Wavorin::forEachDrawnCorner(mesh, [&](const float* texCoordOf, const float* positionOf) {
        if (texCoordOf != nullptr) carried = static_cast<int>(texCoordOf - mesh.texCoords.data());
        const int at = static_cast<int>(positionOf - mesh.vertices.data());
        // carried + 1 runs from 0 to texCoordFloats, so the multiplier keeps pairs from colliding.
        // With 8 floats, position 3 gives 27 without a coordinate and 30 with the one at float 2.
        const long long key = static_cast<long long>(at) * (texCoordFloats + 1) + carried + 1;
        const auto found = distinct.emplace(key, static_cast<unsigned>(arrays.position.size()));
        if (found.second) {
            // Must come before the push to position, whose size is still the new vertex's number
            // here.
            if (carried < 0) arrays.fromStart.push_back(static_cast<unsigned>(arrays.position.size()));
            arrays.position.push_back(at);
            arrays.texCoord.push_back(carried);
        }
        arrays.corners.push_back(found.first->second);
    });
}

void scaleTexCoords(MeshArrays& arrays, const Wavorin::ObjStruct& mesh, float scale, const float atStart[4])
{
    arrays.texCoords.resize(4 * arrays.texCoord.size());
    for (std::size_t v = 0; v < arrays.texCoord.size(); ++v) {
        float* to = &arrays.texCoords[4 * v];
        if (arrays.texCoord[v] < 0) {
            // The starting coordinate is copied whole and unscaled; scale applies only to the
            // mesh's own coordinates.
            std::copy(atStart, atStart + 4, to);
        } else {
            const float* texCoord = &mesh.texCoords[static_cast<std::size_t>(arrays.texCoord[v])];
            to[0] = scale * texCoord[0];
            to[1] = scale * texCoord[1];
            to[2] = 0.0f;
            to[3] = 1.0f;
        }
    }
    std::copy(atStart, atStart + 4, arrays.atStart);
}

void extend(float low[3], float high[3], const float* point)
{
    for (int axis = 0; axis < 3; ++axis) {
        low[axis] = std::min(low[axis], point[axis]);
        high[axis] = std::max(high[axis], point[axis]);
    }
}

void scalePositions(MeshArrays& arrays, const Wavorin::ObjStruct& mesh, float scale)
{
    // Kept unscaled, so a later call can tell whether the mesh moved.
    arrays.vertices = mesh.vertices;
    arrays.positions.resize(3 * arrays.position.size());
    for (std::size_t v = 0; v < arrays.position.size(); ++v) {
        const float* position = &mesh.vertices[static_cast<std::size_t>(arrays.position[v])];
        for (int axis = 0; axis < 3; ++axis) arrays.positions[3 * v + axis] = scale * position[axis];
    }
    // The bounds exact drawing tests, over the drawn corners in their order.
    arrays.runLow.clear();
    arrays.runHigh.clear();
    const std::size_t count = arrays.corners.size();
    const std::size_t cornersPerRun = 3 * trianglesPerRun;
    // The last run may be shorter: with 8 triangles per run, 60 corners give runs starting at 0,
    // 24 and 48, the last of 12 corners.
    for (std::size_t first = 0; first < count; first += cornersPerRun) {
        const std::size_t end = std::min(first + cornersPerRun, count);
        float low[3], high[3];
        std::copy_n(&arrays.positions[3 * arrays.corners[first]], 3, low);
        std::copy_n(low, 3, high);
        for (std::size_t corner = first; corner < end; ++corner) extend(low, high, &arrays.positions[3 * arrays.corners[corner]]);
        arrays.runLow.insert(arrays.runLow.end(), low, low + 3);
        arrays.runHigh.insert(arrays.runHigh.end(), high, high + 3);
        // The first run replaces the whole-mesh box instead of widening it, so a mesh that shrinks
        // does not keep its old bounds.
        if (first == 0) {
            std::copy_n(low, 3, arrays.low);
            std::copy_n(high, 3, arrays.high);
        } else {
            extend(arrays.low, arrays.high, low);
            extend(arrays.low, arrays.high, high);
        }
    }
}
}  // namespace

// The returned reference lasts until a call empties the cache, and a later call for the same mesh
// and scale may rewrite the arrays in place.
const MeshArrays& meshArraysOf(const Wavorin::ObjStruct& mesh, float scale, const float atStart[4])
{
    static std::map<std::pair<const Wavorin::ObjStruct*, float>, MeshArrays> kept;
    // Meshes made and dropped (as tests do) must not pile up.
    if (kept.size() > 64) kept.clear();
    const auto found = kept.find({&mesh, scale});
    const bool fresh = found == kept.end();
    MeshArrays& arrays = fresh ? kept[{&mesh, scale}] : found->second;
    // The address alone proves nothing, as a new mesh can take a dropped one's place, so contents
    // are compared. For vertices only the size counts here; their values are checked below.
    const bool sameFaces = !fresh && sameValues(arrays.vertexIndices, mesh.vertexIndices) &&
                           sameValues(arrays.texCoordIndices, mesh.texCoordIndices) &&
                           arrays.vertices.size() == mesh.vertices.size() &&
                           sameValues(arrays.sourceTexCoords, mesh.texCoords);
    if (!sameFaces) {
        foldCorners(arrays, mesh);
        scaleTexCoords(arrays, mesh, scale, atStart);
        scalePositions(arrays, mesh, scale);
        arrays.version = ++lastVersion;
        return arrays;
    }
    if (!sameValues(arrays.vertices, mesh.vertices)) {
        scalePositions(arrays, mesh, scale);
        arrays.version = ++lastVersion;
    }
    if (std::memcmp(arrays.atStart, atStart, sizeof arrays.atStart) != 0) {
        // Vertices with their own coordinate do not depend on atStart, so if fromStart is empty
        // the version stays as it was.
        for (unsigned v : arrays.fromStart) std::copy(atStart, atStart + 4, &arrays.texCoords[4 * v]);
        std::copy(atStart, atStart + 4, arrays.atStart);
        if (!arrays.fromStart.empty()) arrays.version = ++lastVersion;
    }
    return arrays;
}
