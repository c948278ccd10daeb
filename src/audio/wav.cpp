// A RIFF WAVE reader for 16-bit PCM: the format chunk, then the data chunk; other chunks are skipped.
#include "audio/wav.h"

#include "platform/bounded_file.h"

#include <algorithm>
#include <cstring>

namespace {
// Turns a whole file held in memory into samples. readWav fetches the bytes under a size limit and
// parseWav walks the chunks, with le16 and le32 building numbers byte by byte, so the host's byte
// order does not matter. A data chunk counts only after a format chunk, and a failed parse leaves
// a default WavSound.
std::uint32_t le32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

unsigned le16(const unsigned char* p) { return static_cast<unsigned>(p[0]) | static_cast<unsigned>(p[1]) << 8; }

constexpr unsigned integerPcm = 1;
// The game's longest sound is under a megabyte.
constexpr std::size_t largestWavFile = 16u << 20;
}  // namespace

bool parseWav(const std::vector<unsigned char>& bytes, WavSound& sound)
{
    sound = WavSound();
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    bool haveFormat = false;
    unsigned bits = 0;
    std::size_t at = 12;
    // The step at the loop's end is capped at the bytes left, so at never passes the end and this
    // unsigned subtraction cannot wrap.
    while (bytes.size() - at >= 8) {
        const unsigned char* chunk = bytes.data() + at;
        const std::size_t size = le32(chunk + 4);
        // Compared with the bytes left rather than added to at, so a huge size cannot overflow a
        // sum.
        if (size > bytes.size() - at - 8) break;
        const unsigned char* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            if (le16(body) != integerPcm) break;
            sound.channels = static_cast<int>(le16(body + 2));
            sound.rate = static_cast<int>(le32(body + 4));
            bits = le16(body + 14);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Whole frames only: stereo takes 4 bytes a frame, so 6 bytes are refused, while a
            // size of 0 passes and gives no samples.
            const bool usable = haveFormat && bits == 16 && (sound.channels == 1 || sound.channels == 2) &&
                                sound.rate > 0 && size % (2 * static_cast<std::size_t>(sound.channels)) == 0;
            if (!usable) break;
            sound.samples.resize(size / 2);
            // The bytes FF FF read as 65535 and become -1 as a signed sample.
            for (std::size_t i = 0; i < sound.samples.size(); ++i)
                sound.samples[i] = static_cast<std::int16_t>(le16(body + 2 * i));
            return true;
        }
        // Chunks are padded to an even length, but a last chunk may lack its pad byte.
        at += std::min(8 + size + (size & 1), bytes.size() - at);
    }
    sound = WavSound();
    return false;
}

bool readWav(const char* path, WavSound& sound, std::string& problem)
{
    sound = WavSound();
    const BoundedFile file = readBoundedFile(path, largestWavFile);
    problem = fileReadProblem(file.status, largestWavFile);
    if (!problem.empty()) return false;
    if (parseWav(std::vector<unsigned char>(file.bytes.begin(), file.bytes.end()), sound)) return true;
    problem = "not a 16-bit PCM WAV file";
    return false;
}
