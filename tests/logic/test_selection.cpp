// The game's own hit records: the record list as GL's name stack writes it, and primitives clipped,
// culled and drawn as lines or points the way selection counts them.
#include "render/selection.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
const int squareViewport[4] = {0, 0, 2, 2};
const float fullDepthRange[2] = {0.0f, 1.0f};

// Clip coordinates are object coordinates: the view volume is the cube from -1 to 1, and window
// depth is (z + 1) / 2.
SelectionTransform plainTransform()
{
    return selectionTransformOf(identity, identity, squareViewport, fullDepthRange);
}

TEST(HitRecordList, ANameChangeClosesTheRecordOnlyWhenSomethingWasHit)
{
    HitRecords records;
    startRecords(records);
    loadName(records, 10);  // nothing hit under 0: no record
    mergeDepth(records, 0.25f);
    mergeDepth(records, 0.75f);
    mergeDepth(records, 0.5f);
    loadName(records, 10);  // the same name still closes the record
    mergeDepth(records, 0.5f);
    loadName(records, 1);
    loadName(records, 0);
    EXPECT_EQ(finishRecords(records), 2);
    const std::uint32_t expected[8] = {1, 0x40000000u, 0xC0000000u, 10, 1, 0x80000000u, 0x80000000u, 10};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(records.words[i], expected[i]) << "word " << i;
    EXPECT_EQ(records.words[8], 0u);
}

TEST(HitRecordList, SixteenRecordsFitAndASeventeenthOverflows)
{
    for (int count : {16, 17}) {
        SCOPED_TRACE(count);
        HitRecords records;
        startRecords(records);
        for (int i = 0; i < count; ++i) {
            mergeDepth(records, 0.5f);
            loadName(records, static_cast<std::uint32_t>(i));
        }
        EXPECT_EQ(finishRecords(records), count == 16 ? 16 : -1);
        // The records that fit stay in the buffer either way.
        EXPECT_EQ(records.words[4 * 15], 1u);
        EXPECT_EQ(records.words[4 * 15 + 3], 14u);
    }
    HitRecords none;
    startRecords(none);
    EXPECT_EQ(finishRecords(none), 0);
}

TEST(HitRecordList, DepthWordsAreTheDepthScaledBy2To32AndTruncated)
{
    EXPECT_EQ(depthWord(0.0f), 0u);
    EXPECT_EQ(depthWord(0.5f), 0x80000000u);
    EXPECT_EQ(depthWord(0.25f), 0x40000000u);
    EXPECT_EQ(depthWord(1.0f - 1.0f / 16777216.0f), 0xFFFFFF00u);
    EXPECT_EQ(depthWord(1.0f), 0u);  // 2^32 wraps
}

// A triangle whose depth grows with x (z = 0.3 x) and which covers the whole view square.
const float coveringTriangle[9] = {-3.0f, -3.0f, -0.9f, 3.0f, -3.0f, 0.9f, 0.0f, 3.0f, 0.0f};

TEST(SelectedTriangles, DepthsAreThoseOfTheTriangleClippedToTheVolume)
{
    std::vector<SelectionTriangle> triangles;
    appendTriangles(triangles, 0, 3);
    HitRecords records;
    startRecords(records);
    selectTriangles(records, plainTransform(), coveringTriangle, triangles);
    ASSERT_TRUE(records.hitSinceLastRecord);
    // Clipped at x = -1 and x = 1: z from -0.3 to 0.3, not the corners' -0.9 to 0.9.
    EXPECT_NEAR(records.minDepth, 0.35f, 1e-6f);
    EXPECT_NEAR(records.maxDepth, 0.65f, 1e-6f);
}

TEST(SelectedTriangles, CulledFacesAndUndrawnEdgesCountNothing)
{
    const float clockwise[9] = {coveringTriangle[0], coveringTriangle[1], coveringTriangle[2], coveringTriangle[6],
                                coveringTriangle[7], coveringTriangle[8], coveringTriangle[3], coveringTriangle[4],
                                coveringTriangle[5]};
    struct Case {
        const char* name;
        const float* positions;
        bool cullBack, lines, hit;
    } cases[] = {
        {"front face, back faces culled", coveringTriangle, true, false, true},
        {"back face, back faces culled", clockwise, true, false, false},
        {"back face, no culling", clockwise, false, false, true},
        // Every edge lies outside the volume: in line mode nothing of it meets the volume.
        {"front face as lines", coveringTriangle, true, true, false},
    };
    std::vector<SelectionTriangle> triangles;
    appendTriangles(triangles, 0, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectionTransform transform = plainTransform();
        transform.cullBack = c.cullBack;
        transform.frontLines = transform.backLines = c.lines;
        HitRecords records;
        startRecords(records);
        selectTriangles(records, transform, c.positions, triangles);
        EXPECT_EQ(records.hitSinceLastRecord, c.hit);
    }
}

TEST(SelectedTriangles, AQuadsDiagonalIsNoEdgeInLineMode)
{
    // A square quad around the volume: its sides stay outside, its diagonal (corner 1 to corner 3)
    // runs through the middle.
    const float quad[12] = {3.0f, -3.0f, 0.0f, 3.0f, 3.0f, 0.0f, -3.0f, 3.0f, 0.0f, -3.0f, -3.0f, 0.0f};
    std::vector<SelectionTriangle> quads;
    appendQuads(quads, 0, 4);
    SelectionTransform transform = plainTransform();
    transform.frontLines = transform.backLines = true;
    HitRecords records;
    startRecords(records);
    selectTriangles(records, transform, quad, quads);
    EXPECT_FALSE(records.hitSinceLastRecord);
    // The same diagonal as a side of a triangle counts.
    std::vector<SelectionTriangle> triangles;
    appendTriangles(triangles, 0, 3);
    const float halfQuad[9] = {quad[3], quad[4], quad[5], quad[6], quad[7], quad[8], quad[9], quad[10], quad[11]};
    selectTriangles(records, transform, halfQuad, triangles);
    EXPECT_TRUE(records.hitSinceLastRecord);
}

TEST(SelectedPointsAndRasterPositions, CountByTheirPositionAlone)
{
    const float points[6] = {0.5f, -0.5f, 0.5f, 1.5f, 0.0f, 0.0f};
    HitRecords records;
    startRecords(records);
    selectPoints(records, plainTransform(), points + 3, 1);
    EXPECT_FALSE(records.hitSinceLastRecord);
    selectPoints(records, plainTransform(), points, 2);
    EXPECT_EQ(records.minDepth, 0.75f);
    EXPECT_EQ(records.maxDepth, 0.75f);

    startRecords(records);
    const float outside[4] = {1.5f, 0.0f, 0.0f, 1.0f};
    selectRasterPosition(records, identity, identity, fullDepthRange, outside);
    EXPECT_FALSE(records.hitSinceLastRecord);
    const float inside[4] = {0.25f, -1.0f, 0.0f, 1.0f};
    selectRasterPosition(records, identity, identity, fullDepthRange, inside);
    EXPECT_EQ(records.minDepth, 0.5f);
}
}  // namespace
