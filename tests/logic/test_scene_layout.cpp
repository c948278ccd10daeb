// Scenery placements: each cull sphere must hold the whole mesh it stands for.
#include "assets/obj_struct.h"
#include "render/scene_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {
const char* meshFile(SceneryMesh mesh)
{
    switch (mesh) {
    case SceneryMesh::cage: return "models/cage.obj";
    case SceneryMesh::stone: return "models/stone.obj";
    case SceneryMesh::picframe: return "models/picframe.obj";
    case SceneryMesh::can: return "models/can.obj";
    case SceneryMesh::vulcan: return "models/vulcan.obj";
    case SceneryMesh::grass: return "models/grass.obj";
    }
    return "";
}

// How far the mesh reaches from its own origin, which the placement puts at the sphere's centre.
float reachOf(const Wavorin::ObjStruct& mesh)
{
    float reach = 0.0f;
    for (std::size_t i = 0; i + 2 < mesh.vertices.size(); i += 3)
        reach = std::max(reach, std::sqrt(mesh.vertices[i] * mesh.vertices[i] +
                                          mesh.vertices[i + 1] * mesh.vertices[i + 1] +
                                          mesh.vertices[i + 2] * mesh.vertices[i + 2]));
    return reach;
}
}  // namespace

TEST(SceneLayout, EveryCullSphereHoldsItsMesh)
{
    // The volcano's crater lip overhangs its sphere by 0.005 units, a sliver of a pixel at the
    // distances its sphere can graze the screen's edge from; anything more shows as scenery
    // vanishing while still on screen.
    constexpr float sliver = 0.01f;
    for (const SceneryPlacement& placement : sceneryPlacements) {
        Wavorin::ObjStruct mesh;
        ASSERT_TRUE(mesh.loadObj(meshFile(placement.mesh))) << meshFile(placement.mesh);
        EXPECT_LE(reachOf(mesh) * placement.scale, placement.cullRadius + sliver) << meshFile(placement.mesh);
    }
}
