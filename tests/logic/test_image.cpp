// Image reading: real files from elsewhere, exact pixels and row order, and every kind of bad file.
#include "assets/image.h"

#include "logic/fresh_folder.h"
#include "logic/test_obj_files.h"
#include "logic/wrong_kind_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

const std::filesystem::path realImageFiles = realTestData / "images";

// FNV-1a over width * height * 3 bytes: each byte is XORed in before the multiplication, and the
// unsigned 32-bit product wraps. Order matters, so swapped rows or channels change the hash as
// well as wrong values. It reads the pixels without a null check; callers must have established
// that there is a block.
std::uint32_t fnv1a(const RgbImage& image)
{
    std::uint32_t hash = 2166136261u;
    // Widening width first keeps the whole product in size_t instead of int.
    const std::size_t bytes = static_cast<std::size_t>(image.width) * image.height * 3;
    for (std::size_t i = 0; i < bytes; ++i) {
        hash = (hash ^ image.pixels[i]) * 16777619u;
    }
    return hash;
}

struct ReadResult {
    RgbImage image;
    bool decoded;
    std::string message;
};

// The flag has no value until readImageRgb fills it through its reference argument. GoogleTest
// allows one stderr capture at a time, so the capture is closed again before returning and callers
// must not hold one open themselves.
ReadResult readCapturingStderr(const std::string& path, ILenum imageType)
{
    ReadResult result;
    testing::internal::CaptureStderr();
    result.image = readImageRgb(path.c_str(), imageType, result.decoded);
    result.message = testing::internal::GetCapturedStderr();
    return result;
}

// The ASSERT inside ends only this helper, not the calling test, so a loop over bad files goes on
// to its next case.
void expectNeutralStandIn(const ReadResult& result, const std::string& path)
{
    EXPECT_FALSE(result.decoded);
    EXPECT_EQ(result.image.width, 1);
    EXPECT_EQ(result.image.height, 1);
    ASSERT_TRUE(result.image.pixels);
    EXPECT_EQ(std::vector<unsigned char>(result.image.pixels.get(), result.image.pixels.get() + 3),
              (std::vector<unsigned char>{128, 128, 128}));
    // rfind from position 0 can match only at the very start, so this demands that the message
    // begins with the path exactly as it was passed in.
    EXPECT_EQ(result.message.rfind(path + ": ", 0), 0u) << result.message;
    EXPECT_EQ(countLines(result.message), 1) << result.message;
}

struct RealImage {
    const char* file;
    ILenum type;
    bool decoded;
    int width, height;
    std::uint32_t fnv;  // over the whole block in the row order DevIL delivers; 0: not checked
};

// Sizes and hashes of the decodable files are those an independent DevIL run recorded for them.
// Refused: DevIL rejects them itself, or it reports success on files it decodes wrongly (palette
// indices past the palette, CMYK with K dropped, errors left pending).
TEST(ImageReading, RealFilesFromElsewhereDecodeOrAreRefusedCleanly)
{
    // Refused rows never have their size or hash compared, since they go to expectNeutralStandIn.
    // Some rows share a hash on purpose of content: hopper_lzw.tif and hopper_bigtiff.tif must
    // yield identical pixels from different files, as must pal8rle.bmp and pal8os2.bmp.
    const std::vector<RealImage> expected = {
        {"rgb24.bmp", IL_BMP, true, 127, 64, 0x26a8bdb7},
        {"pal1.bmp", IL_BMP, true, 127, 64, 0x7523e1b1},
        {"pal4rle.bmp", IL_BMP, true, 127, 64, 0x5a007ec9},
        {"pal8rle.bmp", IL_BMP, true, 127, 64, 0x8b18e032},
        {"pal8topdown.bmp", IL_BMP, true, 127, 64, 0x510c2814},
        {"pal8os2.bmp", IL_BMP, true, 127, 64, 0x8b18e032},
        {"rgb16-565.bmp", IL_BMP, true, 127, 64, 0x7cd9a881},
        {"pal8rletrns.bmp", IL_BMP, true, 127, 64, 0xdba9b93a},
        {"pal8v5.bmp", IL_BMP, false, 1, 1, 0},
        {"pal8badindex.bmp", IL_BMP, false, 1, 1, 0},
        {"shortfile.bmp", IL_BMP, false, 1, 1, 0},
        {"reallybig.bmp", IL_BMP, false, 1, 1, 0},
        {"mmap_error.bmp", IL_BMP, false, 1, 1, 0},
        {"testorig.jpg", IL_JPG, true, 227, 149, 0xf29cc190},
        {"testimgari.jpg", IL_JPG, true, 227, 149, 0xb5106c06},
        {"engineflare1.jpg", IL_JPG, true, 128, 128, 0x44d640b0},
        {"hopper_gray.jpg", IL_JPG, true, 128, 128, 0x0fb0f6aa},
        {"monkey12.jpg", IL_JPG, false, 1, 1, 0},
        {"pil_sample_cmyk.jpg", IL_JPG, false, 1, 1, 0},
        {"truncated_jpeg.jpg", IL_JPG, false, 1, 1, 0},
        {"rgb-3c-8b.tiff", IL_TIF, true, 157, 151, 0x6d06aad3},
        {"minisblack-1c-16b.tiff", IL_TIF, true, 157, 151, 0x2aac724f},
        {"palette-1c-4b.tiff", IL_TIF, true, 157, 151, 0x3f58245e},
        {"palette-1c-1b.tiff", IL_TIF, true, 157, 151, 0x35a9b6ee},
        {"quad-tile.jpg.tiff", IL_TIF, true, 512, 384, 0x1fad0c63},
        {"hopper_lzw.tif", IL_TIF, true, 128, 128, 0x616e1ab6},
        {"tiff_strip_cmyk_jpeg.tif", IL_TIF, true, 100, 100, 0xec39c531},
        {"hopper_bigtiff.tif", IL_TIF, true, 128, 128, 0x616e1ab6},
        {"crash-2020-10-test.tif", IL_TIF, false, 1, 1, 0},
        {"libtiff_segfault.tif", IL_TIF, false, 1, 1, 0},
    };
    ASSERT_TRUE(std::filesystem::is_directory(realImageFiles)) << realImageFiles;
    const std::set<std::string> listed = fileNamesIn(realImageFiles);
    std::set<std::string> covered;
    for (const RealImage& e : expected) {
        SCOPED_TRACE(e.file);
        // Recorded before the read, so that refused files, which leave the loop body early, count
        // as covered too.
        covered.insert(e.file);
        const std::string path = (realImageFiles / e.file).string();
        const ReadResult result = readCapturingStderr(path, e.type);
        if (!e.decoded) {
            expectNeutralStandIn(result, path);
            continue;
        }
        EXPECT_TRUE(result.decoded);
        EXPECT_EQ(result.message, "");
        EXPECT_EQ(result.image.width, e.width);
        EXPECT_EQ(result.image.height, e.height);
        // An ASSERT because fnv1a dereferences the block next.
        ASSERT_TRUE(result.image.pixels);
        if (e.fnv != 0) {
            EXPECT_EQ(fnv1a(result.image), e.fnv);
        }
    }
    // Equality of the sets works both ways: a file added to the folder without a row fails, and so
    // does a row whose file is gone.
    EXPECT_EQ(covered, listed) << "every file in " << realImageFiles << " belongs in the table";
}

// A black 24-bit BMP with a 40-byte header; at most 24 bytes of pixel data are written.
std::vector<unsigned char> smallBmp(std::uint32_t width, std::int32_t height, std::uint32_t paletteSize = 0)
{
    // Rows are padded to a multiple of 4 bytes: width 3 gives 9 bytes, rounded up to 12. The
    // 64-bit arithmetic matters for the huge cases: width 0x7fffffff needs 6442450944 bytes a row,
    // more than 32 bits hold.
    const std::uint64_t rowBytes = (std::uint64_t{width} * 3 + 3) / 4 * 4;
    // A negative height means rows stored top first; its size is the row count. Widening before
    // negating keeps even the lowest 32-bit value from overflowing.
    const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -std::int64_t{height} : height);
    // The header may claim far more than is written: 3 x 2 gives 54 + 24 = 78 bytes, and 100000 x
    // 100000 also gives 78.
    const std::uint32_t fileSize = 54 + static_cast<std::uint32_t>(std::min<std::uint64_t>(rowBytes * rows, 24));
    std::vector<unsigned char> bytes = {'B', 'M'};
    // BMP fields are little-endian, so the lowest byte goes first whatever the host's byte order.
    const auto put32 = [&bytes](std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
        }
    };
    put32(fileSize);
    put32(0);
    put32(54);
    put32(40);
    put32(width);
    put32(static_cast<std::uint32_t>(height));
    // Two 16-bit fields in one write: 1 plane, then 24 bits per pixel, giving the bytes 1, 0, 24,
    // 0.
    put32(1 | (24 << 16));
    put32(0);
    put32(static_cast<std::uint32_t>(rowBytes * rows));
    put32(2835);
    put32(2835);
    // Only the count is written; no palette entries follow, so a nonzero value is a claim the file
    // does not back.
    put32(paletteSize);
    put32(0);
    // The two letters and thirteen 32-bit writes make exactly 54 bytes; the rest is zero, which is
    // black.
    bytes.resize(fileSize, 0);
    return bytes;
}

// The leading :: is needed to reach the shared helper, because this overload hides it inside the
// namespace. Building the string from iterators keeps zero bytes.
void writeFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes)
{
    ::writeFile(path.string(), std::string(bytes.begin(), bytes.end()));
}

class ImageFiles : public testing::Test {
protected:
    void SetUp() override
    {
        directory = makeFreshFolder("reefward_test_image_");
    }
    void TearDown() override { std::filesystem::remove_all(directory); }
    std::filesystem::path directory;
};

// Rows are stored bottom first and padded to 12 bytes: DevIL hands them on in that order, and the
// block comes back tightly packed.
TEST_F(ImageFiles, BmpRowsComeBackTightlyPackedInStoredOrder)
{
    std::vector<unsigned char> bmp = smallBmp(3, 2);
    // Stored bottom row: blue, green, red pixels (BGR in the file); top row: white, black, grey.
    const unsigned char stored[2][9] = {{255, 0, 0, 0, 255, 0, 0, 0, 255}, {255, 255, 255, 0, 0, 0, 100, 100, 100}};
    // Each row starts 12 bytes after the last but only 9 are copied, leaving 3 zero padding bytes.
    // If padding leaked into the result, the tenth byte would be 0 instead of the white pixel's
    // 255.
    for (int row = 0; row < 2; ++row) {
        std::copy(stored[row], stored[row] + 9, bmp.begin() + 54 + 12 * row);
    }
    const std::filesystem::path path = directory / "small.bmp";
    writeFile(path, bmp);
    const ReadResult result = readCapturingStderr(path.string(), IL_BMP);
    ASSERT_TRUE(result.decoded) << result.message;
    ASSERT_EQ(result.image.width, 3);
    ASSERT_EQ(result.image.height, 2);
    // Same row order as stored, channels swapped from BGR to RGB: the first pixel 255, 0, 0
    // becomes 0, 0, 255.
    const std::vector<unsigned char> expected = {0,   0,   255, 0, 255, 0, 255, 0,   0,
                                                 255, 255, 255, 0, 0,   0, 100, 100, 100};
    EXPECT_EQ(std::vector<unsigned char>(result.image.pixels.get(), result.image.pixels.get() + 18), expected);
    EXPECT_EQ(result.message, "");
}

TEST_F(ImageFiles, BadFilesGiveOneGreyPixelAndOneLine)
{
    const std::vector<unsigned char> valid = smallBmp(3, 2);
    // 40 bytes end inside the 54-byte header, before any pixel data.
    const std::vector<unsigned char> truncated(valid.begin(), valid.begin() + 40);
    // A little-endian TIFF whose directory at offset 8 has two entries, width and height, and no
    // image data.
    std::vector<unsigned char> tiffHuge = {'I', 'I', 42, 0, 8, 0, 0, 0, 2, 0,
                                           0, 1, 4, 0, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f,  // width 2^31-1
                                           1, 1, 4, 0, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f,  // height
                                           0, 0, 0, 0};
    // Start marker and a baseline frame header for one component of 65535 x 65535, with no scan
    // after it. As RGB that would be about 12.9 billion bytes.
    std::vector<unsigned char> jpegHuge = {0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0xFF, 0xFF, 0xFF, 0xFF, 1, 1, 0x11, 0};
    // An APP0 segment claiming 10054 bytes in a 20-byte file: DevIL would skip forever.
    std::vector<unsigned char> jpegCutSegment = {0xFF, 0xD8, 0xFF, 0xE0, 0x27, 0x46, 0, 0x49, 0x2C, 0x46,
                                                 0xFF, 0,    1,    0,    0x61, 0xF0, 0, 0x14, 0xD6, 0x80};
    struct BadFile {
        const char* name;
        ILenum type;
        std::vector<unsigned char> bytes;
    };
    // The BMP claims are chosen around 32-bit limits: 100000 x 100000 needs 30000000000 bytes, and
    // 0x60000000 palette entries of 4 bytes each would wrap to 0x80000000 in 32 bits.
    const std::vector<BadFile> cases = {
        {"empty.bmp", IL_BMP, {}},
        {"truncated.bmp", IL_BMP, truncated},
        {"text.jpg", IL_JPG, std::vector<unsigned char>(500, 'z')},
        {"bmp_as.tif", IL_TIF, valid},
        {"huge.bmp", IL_BMP, smallBmp(100000, 100000)},
        {"wide_and_flat.bmp", IL_BMP, smallBmp(0x7fffffff, -1)},
        {"palette_claim.bmp", IL_BMP, smallBmp(3, 2, 0x60000000)},
        {"huge.tif", IL_TIF, tiffHuge},
        {"huge.jpg", IL_JPG, jpegHuge},
        {"segment_past_end.jpg", IL_JPG, jpegCutSegment},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = directory / c.name;
        writeFile(path, c.bytes);
        expectNeutralStandIn(readCapturingStderr(path.string(), c.type), path.string());
    }
    // Nothing is written under this name, so a file that cannot be opened must give the same
    // result as one with bad contents.
    const std::string missing = (directory / "missing.bmp").string();
    expectNeutralStandIn(readCapturingStderr(missing, IL_BMP), missing);
}

// Files no image is read from: nothing hangs or grows, each gives its one line and the grey stand-in.
TEST_F(ImageFiles, FilesOfTheWrongKindOrSizeAreNotRead)
{
    // Well-formed BMP bytes are handed to the helper as content.
    const std::vector<unsigned char> bmp = smallBmp(3, 2);
    for (const WrongKindFile& file :
         makeWrongKindFiles(directory.string(), ".bmp", 64u << 20, std::string(bmp.begin(), bmp.end()))) {
        SCOPED_TRACE(file.path);
        const ReadResult result = readCapturingStderr(file.path, IL_BMP);
        expectNeutralStandIn(result, file.path);
        // Compares the whole line, where expectNeutralStandIn checks only its start and the line
        // count. Every refusal other than tooLong must read as a file that cannot be opened.
        EXPECT_EQ(result.message, file.path + (file.refusal == FileReadStatus::tooLong
                                                   ? ": the file is too large; a grey 1x1 image stands in\n"
                                                   : ": cannot open the image file; a grey 1x1 image stands in\n"));
    }
}

}  // namespace
