// Fuzz target: decoding one file's bytes as each of the three image types the game reads.
#include "assets/image.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (ILenum imageType : {IL_BMP, IL_JPG, IL_TIF}) {
        RgbImage image;
        std::string reason;
        const bool decoded = decodeImageRgb(data, size, imageType, image, reason);
        if (image.width < 1 || image.height < 1 || !image.pixels || decoded != reason.empty()) {
            std::abort();
        }
        // The last byte must lie inside the block the sizes describe.
        volatile unsigned char last = image.pixels[static_cast<std::size_t>(image.width) * image.height * 3 - 1];
        (void)last;
    }
    return 0;
}
