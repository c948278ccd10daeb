// Where every piece of static scenery stands, in drawing order.
#include "render/scene_layout.h"

// Supplies constant data and runs no logic: one row per piece of scenery with its mesh, transform,
// texture index and cull radius, plus a separate sphere for the pyramid. A row's position doubles
// as its cull centre, so moving a piece moves both. The rows must match sceneryPlacementCount: a
// surplus one fails to compile, while one too few leaves a zeroed entry, a cage of scale 0.
const SceneryPlacement sceneryPlacements[sceneryPlacementCount] = {
    {SceneryMesh::cage, 11.0f, -3.0f, 4.0f, 0.0f, 1.0f, 1, 9.0f, false},
    {SceneryMesh::stone, 2.5f, -3.35f, 5.0f, 0.0f, 1.0f, 2, 2.0f, false},
    {SceneryMesh::stone, -12.0f, -3.35f, -2.0f, 0.0f, 1.0f, 2, 2.0f, false},
    {SceneryMesh::stone, 9.0f, -3.9f, 14.0f, 0.0f, 1.0f, 2, 2.0f, false},
    {SceneryMesh::stone, 14.0f, -4.15f, 12.0f, 0.0f, 1.0f, 2, 2.0f, false},
    {SceneryMesh::picframe, 0.0f, -3.0f, 0.0f, 0.0f, 1.0f, 4, 2.0f, true},  // the frame reaches 1.92 out
    {SceneryMesh::can, 7.0f, -3.3f, -7.0f, 0.0f, 0.1f, 5, 1.0f, false},
    {SceneryMesh::can, 16.0f, -3.9f, 15.0f, 0.0f, 0.1f, 5, 1.0f, false},
    {SceneryMesh::vulcan, -2.0f, -3.4f, -15.0f, 45.0f, 1.0f, 0, 1.3f, false},
    {SceneryMesh::vulcan, 22.0f, -3.4f, 15.0f, 65.0f, 1.0f, 0, 1.3f, false},
    {SceneryMesh::grass, 1.0f, -3.0f, -5.0f, 0.0f, 1.0f, 6, 2.0f, false},
    {SceneryMesh::grass, -6.0f, -3.0f, 5.0f, 0.0f, 1.0f, 6, 2.0f, false},
    {SceneryMesh::grass, 16.0f, -3.5f, -14.0f, 0.0f, 1.0f, 6, 2.0f, false},
    {SceneryMesh::grass, -16.0f, -3.0f, 15.0f, 0.0f, 1.0f, 6, 2.0f, false},
    {SceneryMesh::grass, 11.0f, -4.0f, 27.0f, 0.0f, 1.0f, 6, 2.0f, false},
};

// Spans y from -6.5 to 10.5. No placement row feeds it, so it must be changed by hand when the
// pyramid moves.
const CullSphere pyramidCullSphere = {9.5f, 2.0f, 4.5f, 8.5f};
