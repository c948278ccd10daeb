// Checks the sizes an image file's header claims before the decoder allocates anything for them.
#pragma once

#include <IL/il.h>

#include <cstddef>
#include <cstdint>
#include <string>

constexpr std::int64_t maxImageSide = 16384;
constexpr std::int64_t maxImagePixels = std::int64_t{1} << 24;

// Empty when the header of a BMP, JPEG or TIFF file (by imageType) claims sound sizes, or is too
// damaged to say, which the decoder then reports itself; otherwise why the file is refused.
std::string imageHeaderProblem(const unsigned char* data, std::size_t size, ILenum imageType);
