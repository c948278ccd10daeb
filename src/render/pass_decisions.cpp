// The geometry path's decisions from the state handed to it: hidden spheres, mesh runs, sprites.
#include "render/pass_decisions.h"

#include "assets/obj_struct.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {
// Triangles of a mesh tested together: small enough to drop the hidden parts of the terrain,
// large enough that the tests cost little beside the vertices.
constexpr std::size_t trianglesPerRun = 8;
}  // namespace

DepthUse depthUseOf(const PassState& pass)
{
    if (!pass.depthTest || pass.stencilTest || pass.polygonOffsetFill) return DepthUse::none;
    if (pass.depthFunc == PassState::DepthFunc::equal) return DepthUse::matches;
    if (pass.depthFunc != PassState::DepthFunc::lessOrLessEqual || !pass.depthWrites) return DepthUse::none;
    if (pass.blend || pass.alphaTest || pass.alphaToCoverage || pass.sampleCoverage) return DepthUse::none;
    if (!pass.polygonsFilled) return DepthUse::none;
    if (pass.cullFace && !pass.backFacesCounterClockwise) return DepthUse::none;
    return DepthUse::writes;
}

bool sameView(const OcclusionView& a, const OcclusionView& b)
{
    return std::memcmp(a.projection, b.projection, sizeof a.projection) == 0 &&
           std::memcmp(a.modelview, b.modelview, sizeof a.modelview) == 0 &&
           std::memcmp(a.viewport, b.viewport, sizeof a.viewport) == 0 && a.depthNear == b.depthNear &&
           a.depthFar == b.depthFar && a.depthBits == b.depthBits;
}

const std::vector<bool>& HiddenSphereMemory::noneLeftOut(const std::vector<float>& passCentres)
{
    noneHidden.assign(passCentres.size() / 3, false);
    valid = false;
    return noneHidden;
}

const std::vector<bool>& HiddenSphereMemory::recall(const OcclusionView& passView, const std::vector<float>& passCentres,
                                                    float passRadius, int passSlices, int passStacks)
{
    noneHidden.assign(passCentres.size() / 3, false);
    const bool same = valid && sameView(passView, view) && passCentres == centres && passRadius == radius &&
                      passSlices == slices && passStacks == stacks;
    return same ? hidden : noneHidden;
}

const std::vector<bool>& HiddenSphereMemory::remember(const OcclusionView& passView,
                                                      const std::vector<float>& passCentres,
                                                      const QuadricSphere& sphere)
{
    noneHidden.assign(passCentres.size() / 3, false);
    findHiddenSpheres(passView, passCentres, sphere, hidden);
    valid = true;
    view = passView;
    centres = passCentres;
    radius = sphere.radius;
    slices = sphere.slices;
    stacks = sphere.stacks;
    return hidden;
}

bool MeshIndex::builtFrom(const Wavorin::ObjStruct& mesh) const
{
    return vertexFloats == mesh.vertices.size() && texCoordFloats == mesh.texCoords.size() &&
           vertexIndices == mesh.vertexIndices && texCoordIndices == mesh.texCoordIndices;
}

void MeshIndex::build(const Wavorin::ObjStruct& mesh)
{
    vertexIndices = mesh.vertexIndices;
    texCoordIndices = mesh.texCoordIndices;
    vertexFloats = mesh.vertices.size();
    texCoordFloats = mesh.texCoords.size();
    position.clear();
    texCoord.clear();
    corners.clear();
    std::unordered_map<long long, unsigned> distinct;
    int carried = -1;  // a corner without a coordinate keeps the previous corner's
    Wavorin::forEachDrawnCorner(mesh, [&](const float* texCoordOf, const float* positionOf) {
        if (texCoordOf != nullptr) carried = static_cast<int>(texCoordOf - mesh.texCoords.data());
        const int at = static_cast<int>(positionOf - mesh.vertices.data());
        const long long key = static_cast<long long>(at) * (static_cast<long long>(texCoordFloats) + 1) + carried + 1;
        const auto found = distinct.emplace(key, static_cast<unsigned>(position.size()));
        if (found.second) {
            position.push_back(at);
            texCoord.push_back(carried);
        }
        corners.push_back(found.first->second);
    });
}

void visibleCorners(const MeshIndex& index, const std::vector<float>& positions, const ClipVolume& volume,
                    bool noVertices, std::vector<unsigned>& visible)
{
    visible.clear();
    if (index.corners.empty() || noVertices) return;
    const auto bounds = [&](std::size_t first, std::size_t end, float low[3], float high[3]) {
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = positions[3 * index.corners[first] + axis];
            high[axis] = low[axis];
        }
        for (std::size_t corner = first; corner < end; ++corner) {
            for (int axis = 0; axis < 3; ++axis) {
                low[axis] = std::min(low[axis], positions[3 * index.corners[corner] + axis]);
                high[axis] = std::max(high[axis], positions[3 * index.corners[corner] + axis]);
            }
        }
    };
    float low[3], high[3];
    const std::size_t count = index.corners.size();
    bounds(0, count, low, high);
    if (boxOutside(volume, low, high)) return;
    const std::size_t cornersPerRun = 3 * trianglesPerRun;
    for (std::size_t first = 0; first < count; first += cornersPerRun) {
        const std::size_t end = std::min(first + cornersPerRun, count);
        bounds(first, end, low, high);
        if (!boxOutside(volume, low, high))
            visible.insert(visible.end(), index.corners.begin() + static_cast<std::ptrdiff_t>(first),
                           index.corners.begin() + static_cast<std::ptrdiff_t>(end));
    }
}

void visiblePoints(const std::vector<float>& positions, float size, const float projection[16],
                   const float modelview[16], const int viewport[4], std::vector<float>& kept)
{
    // A sprite reaches at most half its size beyond its centre: only one farther off screen than
    // that, or beyond the near or far plane, can be left out.
    const ClipVolume volume = clipVolumeOf(projection, modelview, spriteRegion(size, viewport));
    kept.clear();
    for (std::size_t i = 0; i + 3 <= positions.size(); i += 3)
        if (!pointOutside(volume, &positions[i])) kept.insert(kept.end(), &positions[i], &positions[i + 3]);
}
