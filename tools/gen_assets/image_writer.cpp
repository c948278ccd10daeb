// Writers for the generator's images: hand-made BMP and TIFF (byte-stable), JPEG through DevIL.
#include "image_writer.h"

#include "file_bytes.h"

#include <IL/il.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

// Colours stay unclamped doubles while images are computed and become bytes only in toByte, which
// the three file writers share. The BMP and TIFF writers assemble header and pixels in one byte
// vector and pass it to writeFile, so the order of the put calls is the file layout. The JPEG
// writer instead fills a plain RGB buffer and hands it to DevIL, which works on its currently
// bound image.
Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Rgb operator*(Rgb a, double s) { return {a.r * s, a.g * s, a.b * s}; }
Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
// t is not clamped: 0 gives a, 1 gives b, and values outside that range extrapolate.
Rgb mix(Rgb a, Rgb b, double t) { return a * (1.0 - t) + b * t; }

Image::Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}

Rgb Image::sampleWrapped(double x, double y) const {
    double fx = std::floor(x), fy = std::floor(y);
    double tx = x - fx, ty = y - fy;
    // A C++ remainder takes the sign of the dividend, so n is added and the remainder taken again:
    // -1 with n = 4 becomes 3.
    auto wrap = [](long v, int n) { return static_cast<int>(((v % n) + n) % n); };
    int x0 = wrap(static_cast<long>(fx), width), x1 = wrap(static_cast<long>(fx) + 1, width);
    int y0 = wrap(static_cast<long>(fy), height), y1 = wrap(static_cast<long>(fy) + 1, height);
    return mix(mix(at(x0, y0), at(x1, y0), tx), mix(at(x0, y1), at(x1, y1), tx), ty);
}

double clamp01(double v) { return std::min(1.0, std::max(0.0, v)); }

// The edges must differ, since their difference is the divisor. The curve is flat at both ends: a
// quarter of the way gives 0.156, halfway gives 0.5.
double smoothstep(double edge0, double edge1, double v) {
    double t = clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

// Clamping before the cast keeps overbright colours from wrapping round to dark bytes; 0.5 becomes
// 127.5 and rounds to 128.
static uint8_t toByte(double v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0)); }

void writeBmp(const Image& image, const std::string& path) {
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    unsigned rowBytes = (image.width * 3 + 3) & ~3u;
    unsigned dataBytes = rowBytes * image.height;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    // 54 is the 14-byte file header plus the 40-byte info header, and so also the offset of the
    // pixels.
    putLe32(out, 54 + dataBytes);
    putLe32(out, 0);
    putLe32(out, 54);
    putLe32(out, 40);
    putLe32(out, image.width);
    putLe32(out, image.height);  // positive height: bottom-up, the first stored row is row 0
    putLe16(out, 1);
    putLe16(out, 24);
    putLe32(out, 0);  // BI_RGB
    putLe32(out, dataBytes);
    putLe32(out, 2835);
    putLe32(out, 2835);
    putLe32(out, 0);
    putLe32(out, 0);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgb& p = image.at(x, y);
            // BMP stores each pixel as blue, green, red.
            out.push_back(toByte(p.b));
            out.push_back(toByte(p.g));
            out.push_back(toByte(p.r));
        }
        for (unsigned pad = image.width * 3; pad < rowBytes; ++pad) out.push_back(0);
    }
    writeFile(out, path);
}

void writeTiff(const Image& image, const std::string& path) {
    const unsigned entryCount = 10;
    const unsigned ifdOffset = 8;
    // A two-byte entry count, twelve bytes per entry and a four-byte link to the next directory
    // make 126 bytes. The sample sizes therefore start at 134 and the pixels at 140. entryCount
    // must match the number of entry calls, or these offsets point to the wrong place.
    const unsigned ifdBytes = 2 + entryCount * 12 + 4;
    const unsigned bitsOffset = ifdOffset + ifdBytes;
    const unsigned dataOffset = bitsOffset + 6;
    const unsigned dataBytes = static_cast<unsigned>(image.width) * image.height * 3;
    std::vector<uint8_t> out = {'I', 'I', 42, 0};
    putLe32(out, ifdOffset);
    putLe16(out, entryCount);
    auto entry = [&out](unsigned tag, unsigned type, unsigned count, unsigned value) {
        putLe16(out, tag);
        putLe16(out, type);
        putLe32(out, count);
        // A single 16-bit value sits in the first half of the four-byte field. The three sample
        // sizes do not fit there, so their entry holds an offset instead.
        if (type == 3 && count == 1) {
            putLe16(out, value);
            putLe16(out, 0);
        } else {
            putLe32(out, value);
        }
    };
    // TIFF requires entries in ascending tag order.
    entry(256, 4, 1, image.width);     // ImageWidth
    entry(257, 4, 1, image.height);    // ImageLength
    entry(258, 3, 3, bitsOffset);      // BitsPerSample 8, 8, 8
    entry(259, 3, 1, 1);               // no compression
    entry(262, 3, 1, 2);               // RGB
    entry(273, 4, 1, dataOffset);      // StripOffsets
    entry(277, 3, 1, 3);               // SamplesPerPixel
    entry(278, 4, 1, image.height);    // RowsPerStrip
    entry(279, 4, 1, dataBytes);       // StripByteCounts
    entry(284, 3, 1, 1);               // chunky planar configuration
    // A zero link ends the directory chain.
    putLe32(out, 0);
    for (int i = 0; i < 3; ++i) putLe16(out, 8);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const Rgb& p = image.at(x, y);
            out.push_back(toByte(p.r));
            out.push_back(toByte(p.g));
            out.push_back(toByte(p.b));
        }
    writeFile(out, path);
}

void writeJpeg(const Image& image, const std::string& path, int quality) {
    // DevIL keeps new images with the origin at the lower left and flips them on saving,
    // so the rows are handed over last first to put row 0 at the top of the file.
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(image.width) * image.height * 3);
    for (int y = image.height - 1; y >= 0; --y)
        for (int x = 0; x < image.width; ++x) {
            const Rgb& p = image.at(x, y);
            bytes.push_back(toByte(p.r));
            bytes.push_back(toByte(p.g));
            bytes.push_back(toByte(p.b));
        }
    ilInit();
    ILuint name = 0;
    ilGenImages(1, &name);
    ilBindImage(name);
    bool ok = ilTexImage(image.width, image.height, 1, 3, IL_RGB, IL_UNSIGNED_BYTE, bytes.data()) == IL_TRUE;
    // Without this DevIL refuses to replace an existing file, and a second run into the same
    // directory would fail.
    ilEnable(IL_FILE_OVERWRITE);
    ilSetInteger(IL_JPG_QUALITY, quality);
    ok = ok && ilSave(IL_JPG, path.c_str()) == IL_TRUE;
    // The image is deleted before the result is checked, so a failed save does not leave it
    // allocated.
    ilDeleteImages(1, &name);
    if (!ok) throw std::runtime_error("DevIL could not write " + path);
}
