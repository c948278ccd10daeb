// The geometry path's decisions from the state handed to it: hidden spheres, mesh runs, sprites.
#include "render/pass_decisions.h"

#include "render/mesh_arrays.h"

#include <algorithm>
#include <cstring>

// Works out from plain values what a pass may skip. depthUseOf classes a pass by its depth state;
// HiddenSphereMemory then answers per sphere, remember storing flags that a later recall hands
// back while view, centres and shape are unchanged. visibleCorners and visiblePoints test boxes
// and points against a clip volume instead. The lists returned by reference live in the memory
// object, the mesh, a static or the caller's scratch, so they hold only until that storage next
// changes.
DepthUse depthUseOf(const PassState& pass)
{
    if (!pass.depthTest || pass.stencilTest || pass.polygonOffsetFill) return DepthUse::none;
    // Decided before the blend and depth-write checks, so a blended pass that writes no depth
    // still counts as matching.
    if (pass.depthFunc == PassState::DepthFunc::equal) return DepthUse::matches;
    if (pass.depthFunc != PassState::DepthFunc::lessOrLessEqual || !pass.depthWrites) return DepthUse::none;
    if (pass.blend || pass.alphaTest || pass.alphaToCoverage || pass.sampleCoverage) return DepthUse::none;
    if (!pass.polygonsFilled) return DepthUse::none;
    if (pass.cullFace && !pass.backFacesCounterClockwise) return DepthUse::none;
    return DepthUse::writes;
}

bool sameView(const OcclusionView& a, const OcclusionView& b)
{
    // Matrices compare byte by byte, so 0.0 and -0.0 differ; a mismatch only makes recall hide
    // nothing.
    return std::memcmp(a.projection, b.projection, sizeof a.projection) == 0 &&
           std::memcmp(a.modelview, b.modelview, sizeof a.modelview) == 0 &&
           std::memcmp(a.viewport, b.viewport, sizeof a.viewport) == 0 && a.depthNear == b.depthNear &&
           a.depthFar == b.depthFar && a.depthBits == b.depthBits;
}

const std::vector<bool>& HiddenSphereMemory::noneLeftOut(const std::vector<float>& passCentres)
{
    noneHidden.assign(passCentres.size() / 3, false);
    // Without this a later recall could return flags from a pass before this one.
    valid = false;
    return noneHidden;
}

const std::vector<bool>& HiddenSphereMemory::recall(const OcclusionView& passView, const std::vector<float>& passCentres,
                                                    float passRadius, int passSlices, int passStacks)
{
    noneHidden.assign(passCentres.size() / 3, false);
    // The flags go by position in the list, so the same centres in another order must not match.
    // Nothing is changed here, so several matching passes in a row can reuse one answer.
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
    // A copy, because the caller may refill its own list before recall compares against it.
    centres = passCentres;
    radius = sphere.radius;
    slices = sphere.slices;
    stacks = sphere.stacks;
    return hidden;
}

const std::vector<unsigned>& visibleCorners(const MeshArrays& arrays, const ClipVolume& volume, bool noVertices,
                                            std::vector<unsigned>& scratch)
{
    static const std::vector<unsigned> none;
    if (arrays.corners.empty() || noVertices) return none;
    if (boxOutside(volume, arrays.low, arrays.high)) return none;
    const std::size_t count = arrays.corners.size();
    // Corners per run, three to a triangle; the last run may be shorter, hence the min below.
    const std::size_t cornersPerRun = 3 * trianglesPerRun;
    bool allInside = true;
    for (std::size_t first = 0, run = 0; first < count; first += cornersPerRun, ++run) {
        const bool outside = boxOutside(volume, &arrays.runLow[3 * run], &arrays.runHigh[3 * run]);
        if (outside && allInside) {
            // The first run left out: the runs before it go in as they are.
            allInside = false;
            scratch.assign(arrays.corners.begin(), arrays.corners.begin() + static_cast<std::ptrdiff_t>(first));
        }
        // Nothing is copied while every run so far is inside. With runs in, out, in, the second
        // copies run 0 to scratch, the third is appended, and the result is runs 0 and 2.
        if (outside || allInside) continue;
        const std::size_t end = std::min(first + cornersPerRun, count);
        scratch.insert(scratch.end(), arrays.corners.begin() + static_cast<std::ptrdiff_t>(first),
                       arrays.corners.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return allInside ? arrays.corners : scratch;
}

void visiblePoints(const std::vector<float>& positions, float size, const float projection[16],
                   const float modelview[16], const int viewport[4], std::vector<float>& kept)
{
    // A sprite reaches at most half its size beyond its centre: only one farther off screen than
    // that, or beyond the near or far plane, can be left out.
    const ClipVolume volume = clipVolumeOf(projection, modelview, spriteRegion(size, viewport));
    // Clearing keeps the capacity, so a list reused from call to call seldom allocates.
    kept.clear();
    for (std::size_t i = 0; i + 3 <= positions.size(); i += 3)
        if (!pointOutside(volume, &positions[i])) kept.insert(kept.end(), &positions[i], &positions[i + 3]);
}
