// Fuzz target: the WAV reader; a sound it takes must be playable as it says, one it refuses empty.
#include "audio/wav.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Its own block of exactly the input's size, so the address sanitizer sees one byte too far.
    const std::vector<unsigned char> bytes(data, data + size);
    WavSound sound;
    if (parseWav(bytes, sound)) {
        if ((sound.channels != 1 && sound.channels != 2) || sound.rate <= 0 ||
            sound.samples.size() % static_cast<std::size_t>(sound.channels) != 0 ||
            sound.samples.size() * 2 > size) {
            std::abort();
        }
    } else if (!sound.samples.empty() || sound.channels != 0 || sound.rate != 0) {
        std::abort();
    }
    return 0;
}
