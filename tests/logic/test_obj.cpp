// The OBJ reader: line forms and quirks, bad input, real files from elsewhere, and mesh copies.
#include "assets/image.h"
#include "assets/obj_struct.h"

#include "logic/fresh_folder.h"
#include "logic/test_obj_files.h"
#include "logic/wrong_kind_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Wavorin::ObjStruct;

// These tests feed mesh text and files to ObjStruct::loadObj and compare the arrays it fills, the
// flag it returns and the lines it writes to stderr. Most loads run between a start and an end of
// stderr capture, so that messages can be checked or dropped. The tests reach the drawing side
// through drawnCorners, which records what forEachDrawnCorner passes on, so one mesh can be judged
// both as stored and as drawn. The last test copies a mesh and destroys the original before it
// looks at the copies.
const std::filesystem::path realObjFiles = realTestData / "obj";

// One input and the whole state expected after it. The arrays are flat: three floats a position or
// normal, two a texture coordinate, three indices a face. Indices stay as the file writes them,
// counted from 1, and -1 fills the place of a number the corner lacks. Rows that fail to load
// still list what was read before the failure.
struct ParseCase {
    const char* name;
    std::string text;
    bool loaded;
    std::vector<float> vertices;
    std::vector<float> texCoords;
    std::vector<float> normals;
    std::vector<int> vertexIndices;
    std::vector<int> texCoordIndices;
    std::vector<int> normalIndices;
};

// Loads from memory and drops whatever the loader writes to stderr. GoogleTest allows one stderr
// capture at a time, so a caller must not have its own open. Callers that pass no flag learn of a
// failed load only through the mesh.
ObjStruct parse(const std::string& text, bool* loaded = nullptr)
{
    std::istringstream in(text);
    ObjStruct mesh;
    testing::internal::CaptureStderr();
    const bool ok = mesh.loadObj(in, "case");
    testing::internal::GetCapturedStderr();
    if (loaded != nullptr) {
        *loaded = ok;
    }
    return mesh;
}

TEST(ObjParser, ReadsEveryLineFormAndQuirkAsTheTableSays)
{
    // Keeps the three index lists equally long when a face names no texture or normal. A -1
    // written in the file looks the same as this filler.
    const std::vector<int> none3 = {-1, -1, -1};
    // The comment runs to 20001 characters before its line feed; the position after it must still
    // be read, and no leftover x may count as a word.
    const std::string longComment = "#" + std::string(20000, 'x') + "\nv 1 2 3\n";
    const std::string longWord = "v 1 2 3\n" + std::string(100000, 'q') + " 5\nf 1 1 1\n";
    // Two rows show how faces take words. "f 1 2 3 4" stores 1, 2, 3 and drops the 4 with the rest
    // of its line, while "f 1", "2", "3 9" on three lines also stores 1, 2, 3 and drops the 9.
    // Corner numbers never fail: "3x/y/2z" gives 3, 0, 2, and 99999999999 is held at INT_MAX.
    // Coordinates are stricter: "nan" or a missing third number ends the load, and nothing of that
    // line is stored. A face cut off after two corners likewise adds none.
    const std::vector<ParseCase> cases = {
        {"all three numbers", "f 1/2/3 4/5/6 7/8/9\n", true, {}, {}, {}, {1, 4, 7}, {2, 5, 8}, {3, 6, 9}},
        {"position only", "f 1 2 3\n", true, {}, {}, {}, {1, 2, 3}, none3, none3},
        {"position and texture", "f 1/5 2/6 3/7\n", true, {}, {}, {}, {1, 2, 3}, {5, 6, 7}, none3},
        {"position and normal", "f 1//4 2//5 3//6\n", true, {}, {}, {}, {1, 2, 3}, none3, {4, 5, 6}},
        {"empty last field", "f 6/7/ 1/2/ 3/4/\n", true, {}, {}, {}, {6, 1, 3}, {7, 2, 4}, none3},
        {"quad keeps three corners", "f 1 2 3 4\nf 5 6 7\n", true, {}, {}, {}, {1, 2, 3, 5, 6, 7}, {-1, -1, -1, -1, -1, -1},
         {-1, -1, -1, -1, -1, -1}},
        {"fourth number of a corner ignored", "f 1/2/3/4 5/6/7/8/9 1\n", true, {}, {}, {}, {1, 5, 1}, {2, 6, -1}, {3, 7, -1}},
        {"corners across lines", "f 1\n2\n3 9\nf 4 5 6\n", true, {}, {}, {}, {1, 2, 3, 4, 5, 6}, {-1, -1, -1, -1, -1, -1},
         {-1, -1, -1, -1, -1, -1}},
        {"word starting with f is a face", "fo 3 2 1\nf1 4 5 6\n", true, {}, {}, {}, {3, 2, 1, 4, 5, 6},
         {-1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1}},
        {"zero, negative and huge stored as written", "f 0 -1 99999999999\nf -99999999999 +7 0012\n", true, {}, {}, {},
         {0, -1, INT_MAX, INT_MIN, 7, 12}, {-1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1}},
        {"not numbers give 0", "f a/b/c 3x/y/2z -/+/7\n", true, {}, {}, {}, {0, 3, 0}, {0, 0, 0}, {0, 2, 7}},
        {"position with w", "v 1 2 3 1\n", true, {1, 2, 3}, {}, {}, {}, {}, {}},
        {"vp counts as a position", "vp 4 5 6\n", true, {4, 5, 6}, {}, {}, {}, {}, {}},
        {"texture coordinate with w", "vt 0.5 0.25 0\n", true, {}, {0.5f, 0.25f}, {}, {}, {}, {}},
        {"normal", "vn 0 -1 0.5\n", true, {}, {}, {0, -1, 0.5f}, {}, {}, {}},
        {"number forms", "v 2. +1 1e2\nv -3.5E-1 .5 0x10\n", true, {2, 1, 100, -0.35f, 0.5f, 0}, {}, {}, {}, {}, {}},
        {"comments, groups, smoothing, materials", "# v 9 9 9\ng v\ns 1\nusemtl f\nmtllib v.mtl\no f 1 2 3\nl 1 2\n", true,
         {}, {}, {}, {}, {}, {}},
        {"blank lines and blanks", "\n\n   \n\tv\t1  2   3\n\n", true, {1, 2, 3}, {}, {}, {}, {}, {}},
        {"CRLF line ends", "v 1 2 3\r\nvt 4 5\r\nf 1/1 1/1 1/1\r\n", true, {1, 2, 3}, {4, 5}, {}, {1, 1, 1}, {1, 1, 1}, none3},
        {"no final line feed", "v 1 2 3\nf 1 1 1", true, {1, 2, 3}, {}, {}, {1, 1, 1}, none3, none3},
        {"positions without faces", "v 1 2 3\nv 4 5 6\n", true, {1, 2, 3, 4, 5, 6}, {}, {}, {}, {}, {}},
        {"line longer than the discard limit", longComment, true, {1, 2, 3}, {}, {}, {}, {}, {}},
        {"very long word", longWord, true, {1, 2, 3}, {}, {}, {1, 1, 1}, none3, none3},
        {"unreadable number ends the load", "v 1 2 3\nv nan 0 0\nv 4 5 6\n", false, {1, 2, 3}, {}, {}, {}, {}, {}},
        {"out-of-range number ends the load", "v 1 2 3\nvn 1e999 0 0\n", false, {1, 2, 3}, {}, {}, {}, {}, {}},
        {"short position line ends the load", "v 1 2\nf 1 1 1\n", false, {}, {}, {}, {}, {}, {}},
        {"face cut short by the end", "v 1 2 3\nf 1 1", false, {1, 2, 3}, {}, {}, {}, {}, {}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool loaded = false;
        const ObjStruct mesh = parse(c.text, &loaded);
        EXPECT_EQ(loaded, c.loaded);
        // The floats are compared exactly, so "-3.5E-1" has to become the very float that -0.35f
        // is.
        EXPECT_EQ(mesh.vertices, c.vertices);
        EXPECT_EQ(mesh.texCoords, c.texCoords);
        EXPECT_EQ(mesh.normals, c.normals);
        EXPECT_EQ(mesh.vertexIndices, c.vertexIndices);
        EXPECT_EQ(mesh.texCoordIndices, c.texCoordIndices);
        EXPECT_EQ(mesh.normalIndices, c.normalIndices);
        // Holds for the failed rows too: a load that stops early still sets this mark.
        EXPECT_STREQ(mesh.texturePath, "-");
    }
}

TEST(ObjParser, FailureWritesOneLineNamingTheSource)
{
    std::istringstream in("v 1 2 3\nv 1 x 3\n");
    ObjStruct mesh;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mesh.loadObj(in, "models/broken.obj"));
    const std::string message = testing::internal::GetCapturedStderr();
    // rfind with start 0 can match only at the front, so this asks whether the message begins with
    // the source's name.
    EXPECT_EQ(message.rfind("models/broken.obj: ", 0), 0u) << message;
    // countLines counts line feeds, so the message must also end in one.
    EXPECT_EQ(countLines(message), 1) << message;

    ObjStruct missing;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(missing.loadObj("no/such/mesh.obj"));
    const std::string missingMessage = testing::internal::GetCapturedStderr();
    EXPECT_EQ(missingMessage.rfind("no/such/mesh.obj: ", 0), 0u) << missingMessage;
    EXPECT_EQ(countLines(missingMessage), 1);
    EXPECT_STREQ(missing.texturePath, "-");
    EXPECT_TRUE(missing.vertices.empty());

    // The temporary folder exists, so this covers a path that is there but holds no mesh text,
    // unlike the missing name above.
    ObjStruct directory;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(directory.loadObj(std::filesystem::temp_directory_path().string().c_str()));
    EXPECT_EQ(countLines(testing::internal::GetCapturedStderr()), 1);
}

// Files no mesh is read from: nothing hangs or grows, each gives its one line and the mesh stays empty.
TEST(ObjParser, FilesOfTheWrongKindOrSizeAreNotRead)
{
    const std::filesystem::path made = makeFreshFolder("reefward-obj-");
    // 16u << 20 is 16,777,216, the 16 MiB that the message for too long a file names.
    for (const WrongKindFile& file : makeWrongKindFiles(made.string(), ".obj", 16u << 20, "v 1 2 3\n")) {
        // Any refusal other than folder and tooLong expects the "cannot open" text. The whole
        // message is compared below, so a change of wording in the loader has to be made here as
        // well.
        const std::string expected =
            file.refusal == FileReadStatus::folder    ? ": the file cannot be read; the mesh keeps what was read before\n"
            : file.refusal == FileReadStatus::tooLong ? ": the mesh file is longer than 16 MiB and is not read\n"
                                                      : ": cannot open the mesh file\n";
        ObjStruct mesh;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(mesh.loadObj(file.path.c_str())) << file.path;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), file.path + expected);
        EXPECT_TRUE(mesh.vertices.empty()) << file.path;
        EXPECT_STREQ(mesh.texturePath, "-");
    }
    // EXPECT checks let the loop run on after a failure, so this is still reached; an ASSERT in
    // the loop would return and leave the folder behind.
    std::filesystem::remove_all(made);
}

TEST(ObjParser, PlainConstructorLoadsTheFileAndEmptyOneHoldsNothing)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "reefward_test_obj_ctor.obj";
    {
        // The enclosing block ends the stream's life, which flushes and closes the file before the
        // constructor opens it.
        std::ofstream out(file);
        out << "v 1 2 3\nv 4 5 6\nv 7 8 9\nf 1 2 3\n";
    }
    const ObjStruct mesh(file.string().c_str());
    // The mesh already holds its numbers, so the file can go before the checks and does not stay
    // behind when one fails.
    std::filesystem::remove(file);
    EXPECT_EQ(mesh.vertices.size(), 9u);
    EXPECT_EQ(mesh.vertexIndices, (std::vector<int>{1, 2, 3}));
    EXPECT_STREQ(mesh.texturePath, "-");

    const ObjStruct empty;
    // A mesh that was never loaded has a null path here, whereas one that went through loadObj has
    // "-".
    EXPECT_EQ(empty.texturePath, nullptr);
    EXPECT_TRUE(empty.vertices.empty() && empty.vertexIndices.empty());
    EXPECT_EQ(empty.textureName, 0u);
    EXPECT_EQ(empty.imageWidth, 0);
    EXPECT_FALSE(empty.pixels);
}

// s and t are 0 when there is no texture coordinate, so the flag is what tells that from a real 0,
// 0.
struct DrawnCorner {
    bool hasTexCoord;
    float s, t, x, y, z;
};

// Gives three entries per drawn triangle, in drawing order. The numbers are copied inside the
// callback, so the result does not depend on the mesh afterwards.
std::vector<DrawnCorner> drawnCorners(const ObjStruct& mesh)
{
    std::vector<DrawnCorner> corners;
    Wavorin::forEachDrawnCorner(mesh, [&corners](const float* texCoord, const float* position) {
        corners.push_back({texCoord != nullptr, texCoord ? texCoord[0] : 0, texCoord ? texCoord[1] : 0, position[0],
                           position[1], position[2]});
    });
    return corners;
}

TEST(ObjDrawnCorners, SkipsTrianglesWithBadPositionsAndCoordinatesOutOfRange)
{
    // Each position repeats its own number, so a corner's x tells which position was drawn. Of
    // seven faces the first two and the last remain, which makes nine corners. Three times
    // 2147483647 does not fit an int, so that face also needs its range checked before any such
    // multiplication.
    const ObjStruct mesh = parse("v 1 1 1\nv 2 2 2\nv 3 3 3\nvt 0.1 0.2\nvt 0.3 0.4\n"
                                 "f 1/1 2/2 3/9\n"     // texture number 9 is out of range: only that coordinate goes
                                 "f 1/0 2/-1 3/2\n"    // 0 and -1 keep the previous coordinate
                                 "f 0/1 1/1 2/1\n"     // position 0: whole triangle left out
                                 "f 1/1 -1/1 2/1\n"    // negative position
                                 "f 1/1 2/1 4/1\n"     // position past the end
                                 "f 2147483647/1 1 1\n"
                                 "f 3 2 1\n");
    const std::vector<DrawnCorner> corners = drawnCorners(mesh);
    // Must stop the test on a mismatch, because the loop below indexes two lists of nine by the
    // corner count.
    ASSERT_EQ(corners.size(), 9u);
    const std::vector<bool> hasTexCoord = {true, true, false, false, false, true, false, false, false};
    const std::vector<float> xs = {1, 2, 3, 1, 2, 3, 3, 2, 1};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(corners[i].hasTexCoord, hasTexCoord[i]);
        EXPECT_EQ(corners[i].x, xs[i]);
        EXPECT_EQ(corners[i].z, xs[i]);
    }
    // Corner 1 is "2/2" of the first face and corner 5 is "3/2" of the second; both use the second
    // coordinate, 0.3 0.4.
    EXPECT_FLOAT_EQ(corners[1].s, 0.3f);
    EXPECT_FLOAT_EQ(corners[5].t, 0.4f);
}

// Counts are of whole items, not floats or indices. Faces are those stored and drawnTriangles
// those that survive the position check, so simple_negative_indices.obj has 2 and 0.
struct RealObj {
    const char* file;
    bool loaded;
    std::size_t positions, texCoords, normals, faces, drawnTriangles;
};

// Counts from the files themselves; faces are cut to their first three corners, a bare "f" borrows
// the words that follow, and triangles with 0, negative or too large position numbers are not drawn.
TEST(ObjParser, RealFilesFromElsewhereLoadSafely)
{
    const std::vector<RealObj> expected = {
        {"box_UTF16BE.obj", true, 0, 0, 0, 0, 0},
        {"box_longline.obj", true, 8, 0, 0, 6, 6},
        {"box_without_lineending.obj", true, 8, 0, 0, 6, 6},
        {"cornell_box.obj", true, 76, 0, 0, 18, 3},
        {"cube-vertex-w-component.obj", true, 8, 0, 0, 6, 6},
        {"cube_mtllib_after_g.obj", true, 8, 0, 6, 12, 12},
        {"invalid-face-definition.obj", false, 8, 0, 0, 1, 0},
        {"invalid-relative-vertex-index.obj", true, 0, 0, 0, 1, 0},
        {"issue-140-zero-face-idx.obj", true, 4, 4, 1, 2, 1},
        {"issue-161-inconsistent-f.obj", true, 8, 4, 0, 12, 12},
        {"malformed.obj", true, 8, 0, 0, 6, 3},
        {"malformed2.obj", true, 8, 0, 0, 5, 4},
        {"number_formats.obj", true, 15, 0, 0, 1, 1},
        {"simple_missing_normal.obj", true, 8, 8, 2, 4, 4},
        {"simple_negative_indices.obj", true, 8, 8, 2, 2, 0},
        {"spider.obj", true, 762, 302, 747, 1368, 1368},
        {"test-nan.obj", false, 0, 0, 0, 0, 0},
        {"testmixed.obj", true, 8, 0, 0, 6, 6},
    };
    // Listing a folder that does not exist would throw in fileNamesIn. The path is relative, so
    // the test has to run from the repository root.
    ASSERT_TRUE(std::filesystem::is_directory(realObjFiles)) << realObjFiles;
    const std::set<std::string> listed = fileNamesIn(realObjFiles);
    std::set<std::string> covered;
    for (const RealObj& e : expected) {
        SCOPED_TRACE(e.file);
        covered.insert(e.file);
        const std::string path = (realObjFiles / e.file).string();
        ObjStruct mesh;
        testing::internal::CaptureStderr();
        EXPECT_EQ(mesh.loadObj(path.c_str()), e.loaded);
        const std::string message = testing::internal::GetCapturedStderr();
        // A successful load must be silent, even for files whose faces are later left out of the
        // drawing.
        EXPECT_EQ(countLines(message), e.loaded ? 0 : 1) << message;
        EXPECT_EQ(mesh.vertices.size(), 3 * e.positions);
        EXPECT_EQ(mesh.texCoords.size(), 2 * e.texCoords);
        EXPECT_EQ(mesh.normals.size(), 3 * e.normals);
        // All three index lists grow together, by three a face, whether or not the face names
        // textures or normals: the 1368 faces of spider.obj give 4104 entries in each.
        EXPECT_EQ(mesh.vertexIndices.size(), 3 * e.faces);
        EXPECT_EQ(mesh.texCoordIndices.size(), 3 * e.faces);
        EXPECT_EQ(mesh.normalIndices.size(), 3 * e.faces);
        EXPECT_EQ(drawnCorners(mesh).size(), 3 * e.drawnTriangles);
    }
    // Comparing the sets catches both a file without a row and a row whose file is gone.
    EXPECT_EQ(covered, listed) << "every file in " << realObjFiles << " belongs in the table";
}

TEST(ObjCopy, CopyOfSkinnedMeshOutlivesTheOriginal)
{
    auto original = std::make_unique<ObjStruct>(parse("v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 1\nf 1/1 2/2 3/1\n"));
    // A string literal lives as long as the program, so the copied pointer stays valid once the
    // original is destroyed. The check below compares the pointers, not the text.
    const char* const skinPath = "models/fish.bmp";
    original->texturePath = skinPath;
    original->imageWidth = 2;
    original->imageHeight = 1;
    original->textureName = 7;
    // Two pixels by one at three bytes each make the six bytes.
    original->pixels.reset(new unsigned char[6]{10, 20, 30, 40, 50, 60});

    // Declared first and assigned afterwards so that copy assignment runs; initialising it from
    // the original would use the copy constructor, which the next object covers.
    ObjStruct assigned;
    assigned = *original;
    const ObjStruct copy(*original);
    // Destroys the original before any check, so the pixels survive only if the copies keep them
    // alive.
    original.reset();

    // The cast gives both pointers one type, which the braced list needs for its element type to
    // be deduced.
    for (const ObjStruct* mesh : {&copy, static_cast<const ObjStruct*>(&assigned)}) {
        EXPECT_EQ(mesh->texturePath, skinPath);
        EXPECT_TRUE(mesh->hasSkin());
        EXPECT_EQ(mesh->textureName, 7u);
        ASSERT_TRUE(mesh->pixels);
        EXPECT_EQ(std::vector<unsigned char>(mesh->pixels.get(), mesh->pixels.get() + 6),
                  (std::vector<unsigned char>{10, 20, 30, 40, 50, 60}));
        EXPECT_EQ(drawnCorners(*mesh).size(), 3u);
    }
    // Equal addresses mean that a copy does not duplicate the pixels, so a write through one mesh
    // would show in the other.
    EXPECT_EQ(copy.pixels.get(), assigned.pixels.get()) << "copies share one pixel block";
}

}  // namespace
