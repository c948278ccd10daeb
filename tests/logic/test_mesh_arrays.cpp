// A mesh's kept arrays against its corners visited one by one: every game mesh at the scales drawn,
// the bounds exact drawing tests, and the trapdoor's moving corners.
#include "assets/obj_struct.h"
#include "render/mesh_arrays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
// Every corner's scaled position and texture coordinate (s, t, r, q), as drawing corner by corner sends them.
std::vector<float> cornersOneByOne(const Wavorin::ObjStruct& mesh, float scale, const float atStart[4])
{
    std::vector<float> sent;
    float current[4] = {atStart[0], atStart[1], atStart[2], atStart[3]};
    Wavorin::forEachDrawnCorner(mesh, [&](const float* texCoord, const float* position) {
        if (texCoord != nullptr) {
            current[0] = scale * texCoord[0];
            current[1] = scale * texCoord[1];
            current[2] = 0.0f;
            current[3] = 1.0f;
        }
        sent.insert(sent.end(), {scale * position[0], scale * position[1], scale * position[2]});
        sent.insert(sent.end(), current, current + 4);
    });
    return sent;
}

std::vector<float> cornersOfArrays(const MeshArrays& arrays)
{
    std::vector<float> sent;
    for (unsigned v : arrays.corners) {
        sent.insert(sent.end(), &arrays.positions[3 * v], &arrays.positions[3 * v + 3]);
        sent.insert(sent.end(), &arrays.texCoords[4 * v], &arrays.texCoords[4 * v + 4]);
    }
    return sent;
}

void expectSameAsOneByOne(const Wavorin::ObjStruct& mesh, float scale, const float atStart[4], const std::string& what)
{
    const MeshArrays& arrays = meshArraysOf(mesh, scale, atStart);
    const std::vector<float> expected = cornersOneByOne(mesh, scale, atStart);
    EXPECT_EQ(cornersOfArrays(arrays), expected) << what;
    // Each run's bounds are its corners' smallest and largest coordinates, the whole mesh's theirs.
    const std::size_t corners = arrays.corners.size();
    const std::size_t runs = (corners + 3 * trianglesPerRun - 1) / (3 * trianglesPerRun);
    ASSERT_EQ(arrays.runLow.size(), 3 * runs) << what;
    for (std::size_t run = 0; run < runs; ++run) {
        for (int axis = 0; axis < 3; ++axis) {
            float low = expected[7 * 3 * trianglesPerRun * run + axis], high = low;
            for (std::size_t c = 3 * trianglesPerRun * run; c < std::min(corners, 3 * trianglesPerRun * (run + 1)); ++c) {
                low = std::min(low, expected[7 * c + axis]);
                high = std::max(high, expected[7 * c + axis]);
            }
            EXPECT_EQ(arrays.runLow[3 * run + axis], low) << what << " run " << run;
            EXPECT_EQ(arrays.runHigh[3 * run + axis], high) << what << " run " << run;
            EXPECT_LE(arrays.low[axis], low) << what;
            EXPECT_GE(arrays.high[axis], high) << what;
        }
    }
}
}  // namespace

TEST(MeshArrays, EveryGameMeshAtItsScalesSendsItsCorners)
{
    const char* const paths[] = {"models/terrain.obj", "models/cage.obj", "models/stone.obj", "models/vulcan.obj",
                                 "models/picframe.obj", "models/can.obj", "models/grass.obj", "models/sphere.obj",
                                 "models/falltuer.obj", "models/fishMainChar.obj", "models/animation/fish05.obj"};
    const float atStart[4] = {0.25f, 0.5f, 0.0f, 1.0f};
    for (const char* path : paths) {
        const Wavorin::ObjStruct mesh(path);
        ASSERT_FALSE(mesh.vertexIndices.empty()) << path;
        for (float scale : {1.0f, 0.1f, 1.0f}) expectSameAsOneByOne(mesh, scale, atStart, std::string(path) + " at " + std::to_string(scale));
    }
}

TEST(MeshArrays, MovedCornersAndANewStartingCoordinateAreTakenUp)
{
    // Corners with and without coordinates, as the trapdoor's first six move at every step.
    Wavorin::ObjStruct door("models/falltuer.obj");
    door.texCoordIndices[0] = -1;
    door.texCoordIndices[4] = 0;
    float atStart[4] = {0.1f, 0.2f, 0.0f, 1.0f};
    expectSameAsOneByOne(door, 1.0f, atStart, "shut");
    for (int step = 1; step <= 5; ++step) {
        for (int i = 0; i < 18; ++i) door.vertices[static_cast<std::size_t>(i)] += 0.25f * step * (i % 3 == 1 ? 1.0f : -0.5f);
        atStart[0] = 0.1f * step;
        expectSameAsOneByOne(door, 1.0f, atStart, "step " + std::to_string(step));
    }
    // Another mesh in the same place (a test's mesh dropped, the next one built there).
    door = Wavorin::ObjStruct("models/stone.obj");
    expectSameAsOneByOne(door, 1.0f, atStart, "another mesh at the same address");
}
