// Reads the sizes BMP, JPEG and TIFF headers claim, so absurd ones are refused before decoding:
// DevIL and the libraries under it allocate whatever a header asks for.
#include "assets/image_header.h"

#include <algorithm>

namespace {

// Bounds-checked reads of little- or big-endian integers from the file's bytes.
struct ByteReader {
    const unsigned char* data;
    std::size_t size;
    bool bigEndian;

    bool has(std::uint64_t at, std::uint64_t count) const { return at <= size && count <= size - at; }

    std::uint64_t read(std::uint64_t at, int bytes) const
    {
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            const std::uint64_t byte = data[at + static_cast<std::uint64_t>(bigEndian ? i : bytes - 1 - i)];
            value = (value << 8) | byte;
        }
        return value;
    }
};

std::string sizeProblem(std::int64_t width, std::int64_t height)
{
    if (width > maxImageSide || height > maxImageSide || width * height > maxImagePixels) {
        return "the header claims an absurd size";
    }
    return "";
}

std::string bmpProblem(const ByteReader& file)
{
    if (!file.has(0, 26) || file.data[0] != 'B' || file.data[1] != 'M') {
        return "";
    }
    const std::uint64_t pixelOffset = file.read(10, 4);
    const std::uint64_t headerSize = file.read(14, 4);
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint64_t bitsPerPixel = 0;
    std::uint64_t compression = 0;
    if (headerSize == 12) {
        width = static_cast<std::int64_t>(file.read(18, 2));
        height = static_cast<std::int64_t>(file.read(20, 2));
        bitsPerPixel = file.read(24, 2);
    } else if (file.has(0, 54)) {
        width = static_cast<std::int32_t>(file.read(18, 4));
        height = static_cast<std::int32_t>(file.read(22, 4));
        bitsPerPixel = file.read(28, 2);
        compression = file.read(30, 4);
    } else {
        return "the BMP header ends early";
    }
    // DevIL allocates the palette size the header claims, whatever the pixel depth.
    constexpr std::uint64_t paletteLimit = 256;
    if (headerSize >= 40 && file.read(46, 4) > paletteLimit) {
        return "the BMP header claims an absurd palette";
    }
    height = height < 0 ? -height : height;
    const std::string problem = sizeProblem(width, height);
    if (!problem.empty() || width < 1) {
        return problem;
    }
    // Uncompressed rows must all be there: DevIL leaves missing ones undefined.
    const bool uncompressed = compression == 0 || compression == 3;
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bitsPerPixel + 31) / 32 * 4;
    if (uncompressed && !file.has(pixelOffset, rowBytes * static_cast<std::uint64_t>(height))) {
        return "the BMP pixel data ends early";
    }
    return "";
}

bool isStartOfFrame(unsigned marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool isStandaloneMarker(unsigned marker) { return marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7); }

// The offset of the marker after the entropy-coded data that starts at `at`: there a 0xFF byte is
// followed only by a stuffed 0x00 or a restart marker.
std::uint64_t endOfScanData(const ByteReader& file, std::uint64_t at)
{
    for (; file.has(at, 2); ++at) {
        const unsigned next = file.data[at + 1];
        if (file.data[at] == 0xFF && next != 0x00 && next != 0xFF && !(next >= 0xD0 && next <= 0xD7)) {
            break;
        }
    }
    return at;
}

// Walks every marker segment as the decoder will. DevIL's skipping of a segment that runs past
// the end of the data never ends, so such files are refused here.
std::string jpegProblem(const ByteReader& header)
{
    if (!header.has(0, 2) || header.data[0] != 0xFF || header.data[1] != 0xD8) {
        return "";
    }
    const ByteReader file{header.data, header.size, true};
    std::uint64_t at = 2;
    while (true) {
        // Stray bytes, fill bytes and stuffed zeros before a marker code are passed over.
        while (file.has(at, 1) && file.data[at] != 0xFF) {
            ++at;
        }
        while (file.has(at, 1) && file.data[at] == 0xFF) {
            ++at;
        }
        if (!file.has(at, 1)) {
            return "";
        }
        const unsigned marker = file.data[at++];
        if (marker == 0x00 || isStandaloneMarker(marker)) {
            continue;
        }
        if (marker == 0xD9) {
            return "";
        }
        if (!file.has(at, 2) || file.read(at, 2) < 2 || !file.has(at, file.read(at, 2))) {
            return "the JPEG data ends inside a marker segment";
        }
        const std::uint64_t length = file.read(at, 2);
        if (isStartOfFrame(marker) && length >= 8) {
            // DevIL hands four-component (CMYK) pictures on as RGBA and drops K: the colours come out wrong.
            if (file.data[at + 7] == 4) {
                return "CMYK JPEG pictures are not supported";
            }
            const std::string problem = sizeProblem(static_cast<std::int64_t>(file.read(at + 5, 2)),
                                                    static_cast<std::int64_t>(file.read(at + 3, 2)));
            if (!problem.empty()) {
                return problem;
            }
        }
        at += length;
        if (marker == 0xDA) {
            at = endOfScanData(file, at);
        }
    }
}

// One TIFF field's first value, read from the entry itself or from where it points.
struct TiffLayout {
    bool big;  // BigTIFF: 8-byte counts and offsets
    std::uint64_t entryBytes() const { return big ? 20 : 12; }
    std::uint64_t inlineBytes() const { return big ? 8 : 4; }
};

std::uint64_t tiffFirstValue(const ByteReader& file, const TiffLayout& layout, std::uint64_t entry)
{
    const std::uint64_t type = file.read(entry + 2, 2);
    const int valueBytes = type == 3 ? 2 : type == 4 ? 4 : type == 16 ? 8 : type == 1 ? 1 : 0;
    if (valueBytes == 0) {
        return 0;
    }
    const int countBytes = layout.big ? 8 : 4;
    const std::uint64_t count = file.read(entry + 4, countBytes);
    std::uint64_t valueAt = entry + 4 + static_cast<std::uint64_t>(countBytes);
    if (count > layout.inlineBytes() / static_cast<std::uint64_t>(valueBytes)) {
        valueAt = file.read(valueAt, countBytes);
    }
    return file.has(valueAt, static_cast<std::uint64_t>(valueBytes)) ? file.read(valueAt, valueBytes) : 0;
}

std::string tiffProblem(const ByteReader& header)
{
    if (!header.has(0, 8) || header.data[0] != header.data[1] || (header.data[0] != 'I' && header.data[0] != 'M')) {
        return "";
    }
    const ByteReader file{header.data, header.size, header.data[0] == 'M'};
    const TiffLayout layout{file.read(2, 2) == 43};
    if (layout.big && !file.has(0, 16)) {
        return "";
    }
    // libtiff allocates per directory; DevIL reads every directory of the file.
    constexpr int directoryLimit = 64;
    constexpr std::uint64_t sampleLimit = 8;
    constexpr std::uint64_t bitsLimit = 32;
    std::uint64_t directory = layout.big ? file.read(8, 8) : file.read(4, 4);
    for (int visited = 0; directory != 0; ++visited) {
        const std::uint64_t countBytes = layout.big ? 8 : 2;
        const int offsetBytes = layout.big ? 8 : 4;
        if (visited == directoryLimit) {
            return "the TIFF file holds too many images";
        }
        if (!file.has(directory, countBytes)) {
            return "";
        }
        const std::uint64_t entries = file.read(directory, static_cast<int>(countBytes));
        const std::uint64_t first = directory + countBytes;
        if (entries > (file.size - first) / layout.entryBytes()) {
            return "";
        }
        std::int64_t sides[4] = {0, 0, 0, 0};  // width, length, tile width, tile length
        for (std::uint64_t i = 0; i < entries; ++i) {
            const std::uint64_t entry = first + i * layout.entryBytes();
            const std::uint64_t tag = file.read(entry, 2);
            const std::uint64_t value = tiffFirstValue(file, layout, entry);
            const int side = tag == 256 ? 0 : tag == 257 ? 1 : tag == 322 ? 2 : tag == 323 ? 3 : -1;
            if (side >= 0) {
                // A size given twice counts with its larger claim, whichever one the decoder takes.
                const std::uint64_t cap = static_cast<std::uint64_t>(maxImagePixels) + 1;
                sides[side] = std::max(sides[side], static_cast<std::int64_t>(value > cap ? cap : value));
            } else if ((tag == 277 && value > sampleLimit) || (tag == 258 && value > bitsLimit)) {
                return "the TIFF header claims absurd samples";
            }
        }
        std::string problem = sizeProblem(sides[0], sides[1]);
        problem = problem.empty() ? sizeProblem(sides[2], sides[3]) : problem;
        if (!problem.empty()) {
            return problem;
        }
        const std::uint64_t next = first + entries * layout.entryBytes();
        directory = file.has(next, offsetBytes) ? file.read(next, offsetBytes) : 0;
    }
    return "";
}

}  // namespace

std::string imageHeaderProblem(const unsigned char* data, std::size_t size, ILenum imageType)
{
    const ByteReader file{data, size, false};
    switch (imageType) {
    case IL_BMP: return bmpProblem(file);
    case IL_JPG: return jpegProblem(file);
    case IL_TIF: return tiffProblem(file);
    default: return "";
    }
}
