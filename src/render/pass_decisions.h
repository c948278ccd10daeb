// What the geometry path decides from state it is handed: whether a pass may leave hidden spheres
// out, which of a mesh's runs of triangles and which sprites can reach a pixel. Pure; the *_gl.cpp
// files read GL's state once per pass or placement and issue what was decided.
#pragma once

#include "render/geometry.h"
#include "render/occlusion.h"

#include <cstddef>
#include <vector>

struct MeshArrays;

// The GL state a pass draws with, as far as leaving hidden spheres out depends on it.
struct PassState {
    bool depthTest = false, stencilTest = false, polygonOffsetFill = false;
    enum class DepthFunc { equal, lessOrLessEqual, other } depthFunc = DepthFunc::other;
    bool depthWrites = false;
    bool blend = false, alphaTest = false, alphaToCoverage = false, sampleCoverage = false;
    bool polygonsFilled = true;  // both faces GL_FILL
    bool cullFace = false;
    bool backFacesCounterClockwise = true;  // cull mode GL_BACK with front faces GL_CCW
};

// How a pass may leave out spheres hidden behind others. A depth-writing pass of opaque filled faces
// ends with the same picture without them, as each of their samples is won by a nearer fragment
// whatever the order; a pass that keeps only fragments at the depth already stored draws nothing
// of them, as the depth-writing pass stored something nearer there.
enum class DepthUse { none, writes, matches };
// Asked only of a pass that may leave anything out at all: exact drawing and leaving hidden spheres
// out on, vertices sent, and drawn to the screen (a pick counts every primitive).
DepthUse depthUseOf(const PassState& pass);

bool sameView(const OcclusionView& a, const OcclusionView& b);

// Which spheres a pass may leave out (hiddenSpheres in geometry.h), with the last depth-writing
// pass's answer kept for the depth-matching pass that follows it.
class HiddenSphereMemory {
public:
    // A pass that leaves nothing out: none hidden, and nothing kept for the next pass.
    const std::vector<bool>& noneLeftOut(const std::vector<float>& passCentres);
    // A depth-matching pass: the depth-writing pass's answer for the same view and spheres, or none.
    const std::vector<bool>& recall(const OcclusionView& view, const std::vector<float>& centres, float radius,
                                    int slices, int stacks);
    // A depth-writing pass: worked out from the sphere's shape, and kept.
    const std::vector<bool>& remember(const OcclusionView& view, const std::vector<float>& centres,
                                      const QuadricSphere& sphere);

private:
    bool valid = false;
    OcclusionView view{};
    std::vector<float> centres;
    float radius = 0.0f;
    int slices = 0, stacks = 0;
    std::vector<bool> hidden;
    std::vector<bool> noneHidden;
};

// The corner numbers of the runs of triangles of the mesh's kept arrays that can reach a pixel of
// the volume: all the mesh's corners when no run is outside, none when the whole mesh is or when
// noVertices says none are sent; a partial answer is built in `scratch`.
const std::vector<unsigned>& visibleCorners(const MeshArrays& arrays, const ClipVolume& volume, bool noVertices,
                                            std::vector<unsigned>& scratch);

// The points (x, y, z each) a sprite of `size` pixels drawn from them can still show, under these
// matrices and viewport (x, y, width, height).
void visiblePoints(const std::vector<float>& positions, float size, const float projection[16],
                   const float modelview[16], const int viewport[4], std::vector<float>& kept);
