// Reads a whole image file and decodes it with DevIL into tightly packed 8-bit RGB rows.
#pragma once

#include <IL/il.h>

#include <cstddef>
#include <memory>
#include <string>

struct RgbImage {
    unsigned imageName = 0;  // DevIL image name used for the decode, already deleted
    int width = 0;
    int height = 0;
    std::shared_ptr<unsigned char[]> pixels;  // width * height * 3 bytes, rows as DevIL delivers them
};

// Starts DevIL once, with zeroed allocations; every use of DevIL comes after it.
void initialiseDevil();

// imageType is IL_BMP, IL_JPG or IL_TIF. Never fails: an unreadable file gives a 1x1 neutral
// image (and one line on standard error), so callers always get sizes and pixels that agree.
RgbImage readImageRgb(const char* path, ILenum imageType);
// The same, reporting whether the file really decoded.
RgbImage readImageRgb(const char* path, ILenum imageType, bool& decoded);

// Decodes an image file's bytes. False, with the reason set and image the 1x1 neutral one, when the
// bytes do not decode, claim an absurd size, or would make DevIL read outside its own buffers.
bool decodeImageRgb(const unsigned char* data, std::size_t size, ILenum imageType, RgbImage& image,
                    std::string& reason);
