// Checks the committed data files under models/: presence, decoding, mesh soundness and the
// shapes and placements the game relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "assets/image.h"
#include "assets/obj_struct.h"

namespace {

// The path is borrowed, so the string behind it must outlive the entry.
struct ImageFile {
    const char* path;
    ILenum type;
};

// Images with fixed names only; the numbered caustics frames are added by the tests that need
// them. The type is passed to the decoder with the path, so it has to agree with the file's real
// format.
const ImageFile imageFiles[] = {
    {"models/fish.bmp", IL_BMP},           {"models/wavorin.bmp", IL_BMP},
    {"models/terrain.jpg", IL_JPG},        {"models/wood.jpg", IL_JPG},
    {"models/stone.jpg", IL_JPG},          {"models/mirror.jpg", IL_JPG},
    {"models/wood2.jpg", IL_JPG},          {"models/rust.jpg", IL_JPG},
    {"models/grass.jpg", IL_JPG},          {"models/particles/glowpart.bmp", IL_BMP},
    {"models/particles/redpart.bmp", IL_BMP}, {"models/particles/smoke.bmp", IL_BMP},
    {"models/particles/bubble.bmp", IL_BMP},
};

const char* const bmpFiles[] = {"models/fish.bmp", "models/wavorin.bmp", "models/particles/glowpart.bmp",
                                "models/particles/redpart.bmp", "models/particles/smoke.bmp",
                                "models/particles/bubble.bmp"};
const char* const spriteFiles[] = {"models/particles/glowpart.bmp", "models/particles/redpart.bmp",
                                   "models/particles/smoke.bmp", "models/particles/bubble.bmp"};

std::string keyframePath(int frame) {
    char path[64];
    std::snprintf(path, sizeof path, "models/animation/fish%02d.obj", frame);
    return path;
}

// Ten named meshes plus the ten keyframes, fish01 to fish10. A mesh added here is checked for
// presence and index ranges, but closedness is tested from a separate list.
std::vector<std::string> meshFiles() {
    std::vector<std::string> files = {"models/terrain.obj", "models/cage.obj",      "models/stone.obj",
                                      "models/vulcan.obj",  "models/picframe.obj",  "models/can.obj",
                                      "models/grass.obj",   "models/sphere.obj",    "models/falltuer.obj",
                                      "models/fishMainChar.obj"};
    for (int i = 1; i <= 10; ++i) files.push_back(keyframePath(i));
    return files;
}

std::string causticsPath(int frame) {
    char path[64];
    std::snprintf(path, sizeof path, "models/caustics/save.%02d.tif", frame);
    return path;
}

// A failed load is recorded but does not stop the test, and the mesh is returned either way.
// Callers that loop over faces need their own check that there are some.
Wavorin::ObjStruct loadMesh(const std::string& path) {
    Wavorin::ObjStruct mesh;
    EXPECT_TRUE(mesh.loadObj(path.c_str())) << path;
    return mesh;
}

// Mesh numbers start at 1 as in the OBJ format, so number 3 reads floats 6, 7 and 8. The number is
// not checked here and must lie between 1 and the count of positions.
std::array<float, 3> position(const Wavorin::ObjStruct& mesh, int number) {
    size_t i = static_cast<size_t>(number - 1) * 3;
    return {mesh.vertices[i], mesh.vertices[i + 1], mesh.vertices[i + 2]};
}

// The flag, and not the returned image, tells whether the file could be decoded. A failure is
// recorded and the image still goes back to the caller.
RgbImage decode(const std::string& path, ILenum type) {
    bool decoded = false;
    RgbImage image = readImageRgb(path.c_str(), type, decoded);
    EXPECT_TRUE(decoded) << path;
    return image;
}

// The unweighted mean of the three channels, scaled to 0..1, so pure red gives 1/3. It assumes
// three bytes per pixel with no padding between rows, and x and y inside the image.
double luma(const RgbImage& image, int x, int y) {
    const unsigned char* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 3];
    return (p[0] + p[1] + p[2]) / (3.0 * 255.0);
}

bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

}  // namespace

TEST(AssetFiles, EveryFileTheGameOpensExistsAndIsNotEmpty) {
    std::vector<std::string> files = meshFiles();
    for (const auto& image : imageFiles) files.push_back(image.path);
    for (int frame = 8; frame <= 23; ++frame) files.push_back(causticsPath(frame));
    for (const auto& path : files) {
        // Opening at the end makes the read position equal to the file size. The paths are
        // relative, so the test has to run from the directory that contains models/.
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        ASSERT_TRUE(in.good()) << path;
        EXPECT_GT(static_cast<long>(in.tellg()), 0) << path;
    }
}

TEST(AssetFiles, ImagesDecodeToPowerOfTwoRgb) {
    std::vector<ImageFile> files(std::begin(imageFiles), std::end(imageFiles));
    std::vector<std::string> caustics;
    // All strings are stored before the first c_str() is taken. Adding to the vector later could
    // move the strings and leave the paths in files dangling.
    for (int frame = 8; frame <= 23; ++frame) caustics.push_back(causticsPath(frame));
    for (const auto& path : caustics) files.push_back({path.c_str(), IL_TIF});
    for (const auto& file : files) {
        RgbImage image = decode(file.path, file.type);
        ASSERT_NE(image.pixels, nullptr) << file.path;
        // Skins and sprites are uploaded without the mipmap builder's rescaling.
        EXPECT_TRUE(isPowerOfTwo(image.width) && isPowerOfTwo(image.height))
            << file.path << " is " << image.width << "x" << image.height;
        EXPECT_GE(std::min(image.width, image.height), 32) << file.path;
    }
}

TEST(AssetFiles, BitmapsAreUncompressed24BitWithTheClassicHeader) {
    for (const char* path : bmpFiles) {
        std::ifstream in(path, std::ios::binary);
        // 54 bytes cover the 14-byte BMP file header and the 40-byte info header after it.
        unsigned char header[54] = {};
        ASSERT_TRUE(in.read(reinterpret_cast<char*>(header), sizeof header)) << path;
        EXPECT_EQ(header[0], 'B') << path;
        EXPECT_EQ(header[1], 'M') << path;
        // The info header starts at offset 14 with its own size in little-endian order, so the low
        // byte comes first.
        EXPECT_EQ(header[14], 40) << path << ": info header size";
        EXPECT_EQ(header[28], 24) << path << ": bits per pixel";
        // The compression field fills four bytes; OR-ing them gives 0 only if each is 0, the value
        // for uncompressed pixels.
        EXPECT_EQ(header[30] | header[31] | header[32] | header[33], 0) << path << ": compression";
    }
}

TEST(AssetFiles, MeshesHaveFacesWithEveryNumberInsideItsArray) {
    for (const auto& path : meshFiles()) {
        Wavorin::ObjStruct mesh = loadMesh(path);
        // An empty mesh has to stop the test here, since the index loop below would have nothing
        // to check and would pass.
        ASSERT_FALSE(mesh.vertexIndices.empty()) << path;
        ASSERT_EQ(mesh.vertexIndices.size() % 3, 0u) << path;
        ASSERT_EQ(mesh.texCoordIndices.size(), mesh.vertexIndices.size()) << path;
        // Positions take three floats and texture coordinates two, so these quotients are the
        // highest numbers a face may use.
        int positions = static_cast<int>(mesh.vertices.size() / 3);
        int texCoords = static_cast<int>(mesh.texCoords.size() / 2);
        for (size_t i = 0; i < mesh.vertexIndices.size(); ++i) {
            ASSERT_GE(mesh.vertexIndices[i], 1) << path;
            ASSERT_LE(mesh.vertexIndices[i], positions) << path;
            ASSERT_GE(mesh.texCoordIndices[i], 1) << path << ": every corner carries a texture coordinate";
            ASSERT_LE(mesh.texCoordIndices[i], texCoords) << path;
        }
    }
}

// Every directed edge, compared by the positions' values, must be matched by its reverse: the
// surface is closed (sheets seen from both sides count as closed), and its signed volume tells
// whether the faces are wound outward.
TEST(AssetFiles, SolidMeshesAreClosedAndWoundOutward) {
    struct Expectation {
        std::string path;
        bool solid;  // false: only two-sided sheets, no volume
    };
    // The terrain is left out because it is an open sheet: its border edges have no partner.
    std::vector<Expectation> meshes = {{"models/cage.obj", true},     {"models/stone.obj", true},
                                       {"models/vulcan.obj", true},   {"models/picframe.obj", true},
                                       {"models/can.obj", true},      {"models/grass.obj", false},
                                       {"models/sphere.obj", true},   {"models/falltuer.obj", true},
                                       {"models/fishMainChar.obj", true}};
    for (int i = 1; i <= 10; ++i) meshes.push_back({keyframePath(i), true});
    for (const auto& expectation : meshes) {
        Wavorin::ObjStruct mesh = loadMesh(expectation.path);
        // Keys are the coordinates themselves, compared exactly. Vertices duplicated under
        // different numbers, for instance along a texture seam, still meet as one point, but
        // coordinates that differ by a rounding error would not.
        std::map<std::pair<std::array<float, 3>, std::array<float, 3>>, int> edges;
        double volume = 0;
        for (size_t f = 0; f + 2 < mesh.vertexIndices.size(); f += 3) {
            std::array<float, 3> corner[3];
            for (int k = 0; k < 3; ++k) corner[k] = position(mesh, mesh.vertexIndices[f + k]);
            for (int k = 0; k < 3; ++k) {
                // An edge from P to Q adds 1 under (P, Q) and takes 1 from (Q, P). A neighbour
                // that runs from Q to P does the opposite, so both entries return to 0. A missing
                // neighbour, or one wound the same way round, leaves them nonzero.
                ++edges[{corner[k], corner[(k + 1) % 3]}];
                --edges[{corner[(k + 1) % 3], corner[k]}];
            }
            const auto &a = corner[0], &b = corner[1], &c = corner[2];
            // One sixth of the triple product is the signed volume of the tetrahedron between the
            // origin and the triangle. Corners (1,0,0), (0,1,0), (0,0,1) give 1/6. Over a closed
            // surface the parts outside cancel, and the sum is positive when faces are
            // counter-clockwise seen from outside.
            volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                       a[2] * (b[0] * c[1] - b[1] * c[0])) / 6.0;
        }
        int unmatched = 0;
        for (const auto& edge : edges) unmatched += edge.second != 0;
        EXPECT_EQ(unmatched, 0) << expectation.path << " has open edges";
        // The two sides of a sheet contribute equal volumes of opposite sign, so sheets are
        // expected to come out near 0 and solids clearly above it.
        if (expectation.solid)
            EXPECT_GT(volume, 1e-3) << expectation.path << " is wound inward";
        else
            EXPECT_NEAR(volume, 0.0, 1e-3) << expectation.path;
    }
}

TEST(AssetFiles, TrapdoorStartsWithTheSixOpeningVerticesAtAngleZero) {
    Wavorin::ObjStruct door = loadMesh("models/falltuer.obj");
    // The vertices are compared by number and exactly, so an exported door with the same shape but
    // another vertex order fails. Numbers 1 to 4 lie at z = -7 and 5 to 8 at z = 0.
    const float expected[8][3] = {{0, -1, -7}, {8, -1, -7}, {0, 0, -7}, {8, 0, -7},
                                  {0, -1, 0},  {8, -1, 0},  {0, 0, 0},  {8, 0, 0}};
    // Guards the fixed indexing below: 8 vertices of 3 floats.
    ASSERT_EQ(door.vertices.size(), 24u);
    for (int v = 0; v < 8; ++v)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(door.vertices[v * 3 + k], expected[v][k]) << "vertex " << v + 1;
}

TEST(AssetFiles, CanTextureCoordinatesSpanTenBecauseItIsDrawnAtOneTenth) {
    Wavorin::ObjStruct can = loadMesh("models/can.obj");
    float low = 1e9f, highU = -1e9f, highV = -1e9f;
    for (size_t i = 0; i + 1 < can.texCoords.size(); i += 2) {
        // One minimum serves both directions, but the maxima are kept apart so that a short span
        // in one cannot hide behind the other.
        low = std::min({low, can.texCoords[i], can.texCoords[i + 1]});
        highU = std::max(highU, can.texCoords[i]);
        highV = std::max(highV, can.texCoords[i + 1]);
    }
    EXPECT_GE(low, 0.0f);
    EXPECT_NEAR(highU, 10.0f, 0.5f);
    EXPECT_NEAR(highV, 10.0f, 0.5f);
}

namespace {

// Height of the terrain mesh at mesh coordinates (x, z), from the triangle that covers it.
bool terrainHeightAt(const Wavorin::ObjStruct& terrain, double x, double z, double& height) {
    for (size_t f = 0; f + 2 < terrain.vertexIndices.size(); f += 3) {
        auto a = position(terrain, terrain.vertexIndices[f]), b = position(terrain, terrain.vertexIndices[f + 1]),
             c = position(terrain, terrain.vertexIndices[f + 2]);
        // Twice the signed area of the triangle seen from above. It is near 0 for an upright or
        // collapsed triangle, which has no single height at a point and would cause a division by
        // zero below.
        double det = (b[0] - a[0]) * (c[2] - a[2]) - (c[0] - a[0]) * (b[2] - a[2]);
        if (std::fabs(det) < 1e-12) continue;
        // Weights of the corners at (x, z), found by Cramer's rule. With a, b, c at (0,0), (1,0),
        // (0,1) and the point (0.25, 0.5), det is 1, wb 0.25, wc 0.5 and wa 0.25.
        double wb = ((x - a[0]) * (c[2] - a[2]) - (c[0] - a[0]) * (z - a[2])) / det;
        double wc = ((b[0] - a[0]) * (z - a[2]) - (x - a[0]) * (b[2] - a[2])) / det;
        double wa = 1 - wb - wc;
        // A negative weight means the point is outside. The small tolerance keeps points on a
        // shared edge from being rejected by both triangles through rounding.
        if (wa < -1e-9 || wb < -1e-9 || wc < -1e-9) continue;
        // The first covering triangle decides. When none covers the point, height is left as the
        // caller set it.
        height = wa * a[1] + wb * b[1] + wc * c[1];
        return true;
    }
    return false;
}

}  // namespace

TEST(AssetFiles, TerrainCarriesTheSceneryAtItsPlacementHeights) {
    Wavorin::ObjStruct terrain = loadMesh("models/terrain.obj");
    // World placements of stones, cans, volcanoes and grass; the terrain is drawn at (3, -3.5, 0).
    const double placements[][3] = {{2.5, -3.35, 5}, {-12, -3.35, -2}, {9, -3.9, 14}, {14, -4.15, 12},
                                    {7, -3.3, -7},   {16, -3.9, 15},   {-2, -3.4, -15}, {22, -3.4, 15},
                                    {1, -3, -5},     {-6, -3, 5},      {16, -3.5, -14}, {-16, -3, 15},
                                    {11, -4, 27}};
    for (const auto& p : placements) {
        double height = 0;
        // The world x is moved back by the terrain's offset of 3, while z has none. The first
        // placement, (2.5, -3.35, 5), is looked up at mesh x -0.5, z 5, where the height must be
        // within 0.05 of 0.15.
        ASSERT_TRUE(terrainHeightAt(terrain, p[0] - 3, p[2], height)) << p[0] << ", " << p[2];
        EXPECT_NEAR(height - 3.5, p[1], 0.05) << "ground under the placement at " << p[0] << ", " << p[2];
    }
}

TEST(AssetFiles, TerrainSinksUnderTheMirrorAndLeavesRoomForTheCage) {
    Wavorin::ObjStruct terrain = loadMesh("models/terrain.obj");
    // Repeated adding of 0.1 gathers rounding error; the extra 1e-9 keeps the last sample at the
    // far edge from being lost.
    for (double x = -1.3; x <= 1.3 + 1e-9; x += 0.1)
        for (double z = -0.67; z <= 0.67 + 1e-9; z += 0.067) {
            double height = 0;
            ASSERT_TRUE(terrainHeightAt(terrain, x - 3, z, height));
            // With the drawing offset of -3.5, the mesh itself must stay below 0.25 under the
            // whole mirror.
            EXPECT_LT(height - 3.5, -3.25) << "floor shows through the mirror at " << x << ", " << z;
        }
    // The cage stands on world y -3 beneath the trapdoor (x 5.5..13.5, z 0.5..7.5).
    for (double x = 5.5; x <= 13.5 + 1e-9; x += 0.5)
        for (double z = 0.5; z <= 7.5 + 1e-9; z += 0.5) {
            double height = 0;
            ASSERT_TRUE(terrainHeightAt(terrain, x - 3, z, height));
            // The ground may rise at most 0.01 above the cage's base at -3.
            EXPECT_LE(height - 3.5, -2.99) << "floor rises into the cage at " << x << ", " << z;
        }
}

TEST(AssetFiles, TerrainReachesFarIntoTheFogAndFacesUp) {
    Wavorin::ObjStruct terrain = loadMesh("models/terrain.obj");
    // The bounds start inside out, so the first vertex replaces all four.
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (size_t i = 0; i + 2 < terrain.vertices.size(); i += 3) {
        minX = std::min(minX, terrain.vertices[i]);
        maxX = std::max(maxX, terrain.vertices[i]);
        minZ = std::min(minZ, terrain.vertices[i + 2]);
        maxZ = std::max(maxZ, terrain.vertices[i + 2]);
    }
    EXPECT_LE(minX, -50.0f);
    EXPECT_GE(maxX, 50.0f);
    EXPECT_LE(minZ, -50.0f);
    EXPECT_GE(maxZ, 50.0f);
    for (size_t f = 0; f + 2 < terrain.vertexIndices.size(); f += 3) {
        auto a = position(terrain, terrain.vertexIndices[f]), b = position(terrain, terrain.vertexIndices[f + 1]),
             c = position(terrain, terrain.vertexIndices[f + 2]);
        // The y part of the cross product (b - a) x (c - a), positive when the corners run
        // counter-clockwise seen from above. Only its sign matters, so it is not normalised; an
        // upright face gives 0 and fails as well.
        double normalY = (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]);
        ASSERT_GT(normalY, 0.0) << "face " << f / 3 + 1 << " faces down and would be culled";
    }
}

TEST(AssetFiles, FishKeyframesShareTopologyAndSwingTheTailAcross) {
    Wavorin::ObjStruct first = loadMesh(keyframePath(1));
    std::vector<double> tailSide;
    for (int i = 1; i <= 10; ++i) {
        Wavorin::ObjStruct frame = loadMesh(keyframePath(i));
        // Keyframes may differ only in their vertex positions. Indices and texture coordinates
        // must match the first frame exactly, so that a given vertex number means the same point
        // of the fish throughout.
        ASSERT_EQ(frame.vertexIndices, first.vertexIndices) << keyframePath(i);
        ASSERT_EQ(frame.texCoordIndices, first.texCoordIndices) << keyframePath(i);
        ASSERT_EQ(frame.texCoords, first.texCoords) << keyframePath(i);
        ASSERT_EQ(frame.vertices.size(), first.vertices.size()) << keyframePath(i);
        double sum = 0, minZ = 1e9, maxZ = -1e9;
        int count = 0;
        for (size_t v = 0; v + 2 < frame.vertices.size(); v += 3) {
            minZ = std::min<double>(minZ, frame.vertices[v + 2]);
            maxZ = std::max<double>(maxZ, frame.vertices[v + 2]);
            // Vertices beyond z = 0.4 count as the tail, and their mean x tells which side it is
            // on.
            if (frame.vertices[v + 2] > 0.4) {
                sum += frame.vertices[v];
                ++count;
            }
        }
        EXPECT_NEAR(maxZ - minZ, 1.2, 0.15) << keyframePath(i);
        // Without tail vertices the mean below would divide by zero.
        ASSERT_GT(count, 0);
        tailSide.push_back(sum / count);
    }
    // From one side to the other, one step at a time, so the ping-pong reads as one stroke.
    EXPECT_LT(tailSide.front() * tailSide.back(), 0.0);
    // Each step must have the same sign as the whole swing, whichever side it starts from. If the
    // swing is +0.4, a step of +0.05 gives a positive product; a step back or a standstill gives a
    // negative one or 0.
    for (size_t i = 1; i < tailSide.size(); ++i)
        EXPECT_GT((tailSide[i] - tailSide[i - 1]) * (tailSide.back() - tailSide.front()), 0.0) << "keyframe " << i + 1;
}

TEST(AssetFiles, CagedFishIsAboutOneAndAHalfLongAndFitsItsCage) {
    Wavorin::ObjStruct fish = loadMesh("models/fishMainChar.obj");
    float low[3] = {1e9f, 1e9f, 1e9f}, high[3] = {-1e9f, -1e9f, -1e9f};
    for (size_t v = 0; v + 2 < fish.vertices.size(); v += 3)
        for (int k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], fish.vertices[v + k]);
            high[k] = std::max(high[k], fish.vertices[v + k]);
        }
    EXPECT_NEAR(high[2] - low[2], 1.5, 0.15);
    // Drawn at (9, -2.5, 4): between the floor (-3) and the trapdoor's underside (-1.5).
    EXPECT_GT(-2.5 + low[1], -3.0);
    // With the drawing height of -2.5 this means the mesh must stay between y -0.5 and 1.0.
    EXPECT_LT(-2.5 + high[1], -1.5);
}

TEST(AssetFiles, CausticFramesTileAndKeepTheirBrightnessInBand) {
    std::vector<RgbImage> frames;
    for (int frame = 8; frame <= 23; ++frame) {
        RgbImage image = decode(causticsPath(frame), IL_TIF);
        // Sizes above 2 also keep the divisions by w - 1 and h - 1 below from being divisions by
        // zero.
        ASSERT_GT(image.width, 2);
        ASSERT_GT(image.height, 2);
        int w = image.width, h = image.height;
        // The extremes start at the opposite ends of luma's range, so the first pixel can replace
        // either.
        double mean = 0, darkest = 1, brightest = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double v = luma(image, x, y);
                mean += v;
                darkest = std::min(darkest, v);
                brightest = std::max(brightest, v);
            }
        mean /= w * h;
        EXPECT_GE(mean, 0.55) << causticsPath(frame);
        EXPECT_LE(mean, 0.75) << causticsPath(frame);
        EXPECT_GE(darkest, 0.45) << causticsPath(frame) << " would black the scene out";
        EXPECT_GE(brightest, 0.95) << causticsPath(frame) << " has no bright lines";
        // Across the wrap-around edge the pattern changes about as much as between inner
        // neighbours (one column pair varies around the mean; a seam would be several times it).
        double wrapX = 0, innerX = 0, wrapY = 0, innerY = 0;
        for (int y = 0; y < h; ++y) {
            // Column w - 1 is compared with column 0 because these two become neighbours when the
            // texture repeats.
            wrapX += std::fabs(luma(image, w - 1, y) - luma(image, 0, y));
            for (int x = 1; x < w; ++x) innerX += std::fabs(luma(image, x, y) - luma(image, x - 1, y));
        }
        for (int x = 0; x < w; ++x) {
            wrapY += std::fabs(luma(image, x, h - 1) - luma(image, x, 0));
            for (int y = 1; y < h; ++y) innerY += std::fabs(luma(image, x, y) - luma(image, x, y - 1));
        }
        // The sums cover different numbers of pairs: h across the wrap, but h * (w - 1) inside.
        // Dividing by those counts makes the mean steps comparable, and the factor 1.5 allows for
        // ordinary variation.
        EXPECT_LE(wrapX / h, 1.5 * innerX / (h * (w - 1.0))) << causticsPath(frame);
        EXPECT_LE(wrapY / w, 1.5 * innerY / (w * (h - 1.0))) << causticsPath(frame);
        frames.push_back(image);
    }
    // The animation evolves smoothly: neighbouring frames are closer than frames far apart.
    auto difference = [](const RgbImage& a, const RgbImage& b) {
        // Mean brightness change per pixel. The loops run over a's size and read b at the same
        // coordinates, so both images must have equal dimensions.
        double sum = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) sum += std::fabs(luma(a, x, y) - luma(b, x, y));
        return sum / (a.width * a.height);
    };
    // The first and last frames, 8 and 23, set the scale, so the limit below follows the strength
    // of the pattern instead of being a fixed number.
    double far = difference(frames.front(), frames.back());
    for (size_t i = 1; i < frames.size(); ++i) {
        // Index i stands for frame i + 8, so i = 1 compares frames 8 and 9, and the messages add 7
        // and 8.
        double near = difference(frames[i - 1], frames[i]);
        EXPECT_GT(near, 0.0) << "frames " << i + 7 << " and " << i + 8 << " are identical";
        EXPECT_LT(near, 0.8 * far) << "frames " << i + 7 << " and " << i + 8;
    }
}

TEST(AssetFiles, SpritesFadeToBlackAtTheirEdges) {
    for (const char* path : spriteFiles) {
        RgbImage image = decode(path, IL_BMP);
        double centre = 0, border = 0;
        // Keeps the brightest pixel found on the edges, not a mean, so a single lit edge pixel is
        // enough to fail the exact comparison with 0.
        for (int x = 0; x < image.width; ++x) border = std::max({border, luma(image, x, 0), luma(image, x, image.height - 1)});
        for (int y = 0; y < image.height; ++y) border = std::max({border, luma(image, 0, y), luma(image, image.width - 1, y)});
        // Only the middle half in each direction is searched: rows 8 to 23 for a height of 32.
        for (int y = image.height / 4; y < 3 * image.height / 4; ++y)
            for (int x = image.width / 4; x < 3 * image.width / 4; ++x) centre = std::max(centre, luma(image, x, y));
        EXPECT_EQ(border, 0.0) << path << " shows its square outline";
        EXPECT_GT(centre, 0.1) << path << " draws nothing";
    }
}

TEST(AssetFiles, MirrorIsDarkInsideAndLighterAtTheRim) {
    RgbImage mirror = decode("models/mirror.jpg", IL_JPG);
    double inside = 0, rim = 0;
    int insideCount = 0, rimCount = 0;
    for (int y = 0; y < mirror.height; ++y)
        for (int x = 0; x < mirror.width; ++x) {
            // Distance in pixels to the nearest side, 0 for the outermost ring. Below 2 counts as
            // rim and above a quarter of the width as inside; the band between is left out so that
            // the transition affects neither mean.
            int edge = std::min({x, y, mirror.width - 1 - x, mirror.height - 1 - y});
            if (edge < 2) {
                rim += luma(mirror, x, y);
                ++rimCount;
            } else if (edge > mirror.width / 4) {
                inside += luma(mirror, x, y);
                ++insideCount;
            }
        }
    EXPECT_LT(inside / insideCount, 0.15) << "the reflection would be hidden";
    // The rim is judged against the inside mean, so a mirror that is evenly dark fails even though
    // it passes the check above.
    EXPECT_GT(rim / rimCount, inside / insideCount + 0.1);
}
