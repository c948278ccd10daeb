// The WAV reader on the game's own sounds and on files it must refuse.
#include "audio/sound_rules.h"
#include "audio/wav.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
// Appends the low 16 bits of v with the low byte first, the order RIFF files use: 0x1234 goes out
// as 0x34, 0x12. The cast drops anything above bit 15.
void put16(std::vector<unsigned char>& out, unsigned v)
{
    out.push_back(static_cast<unsigned char>(v & 0xff));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

// Low half first, so all four bytes run from lowest to highest: 22050 (0x5622) becomes 0x22, 0x56,
// 0, 0.
void put32(std::vector<unsigned char>& out, std::uint32_t v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// Copies exactly four characters, without a terminator, so tag must have at least four; "fmt "
// needs its trailing space.
void putTag(std::vector<unsigned char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// The defaults describe 16-bit mono PCM (encoding 1). A test changes a single field to get the
// variant it wants.
struct Format {
    unsigned encoding = 1, channels = 1, bits = 16;
    std::uint32_t rate = 22050;
};

// A WAV file with the given format and data chunk, and optionally a chunk of odd length between them.
std::vector<unsigned char> wavBytes(const Format& format, const std::vector<unsigned char>& data, bool oddChunk)
{
    // The body is built first because the RIFF size counts everything after itself, from "WAVE"
    // on, and is known only once the body is complete.
    std::vector<unsigned char> body;
    putTag(body, "WAVE");
    putTag(body, "fmt ");
    put32(body, 16);
    put16(body, format.encoding);
    put16(body, format.channels);
    put32(body, format.rate);
    // Bytes per second, then bytes per frame: 44100 and 2 for the defaults, 88200 and 4 for
    // stereo.
    put32(body, format.rate * format.channels * format.bits / 8);
    put16(body, format.channels * format.bits / 8);
    put16(body, format.bits);
    if (oddChunk) {
        putTag(body, "LIST");
        // The size leaves out the pad byte, so a reader has to step 4 bytes, not 3, to land on the
        // "data" tag.
        put32(body, 3);
        body.insert(body.end(), {'a', 'b', 'c', 0});  // three bytes and the pad
    }
    putTag(body, "data");
    put32(body, static_cast<std::uint32_t>(data.size()));
    body.insert(body.end(), data.begin(), data.end());
    std::vector<unsigned char> file;
    putTag(file, "RIFF");
    put32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}
}  // namespace

TEST(Wav, ReadsSamplesAfterAnOddChunk)
{
    Format stereo;
    stereo.channels = 2;
    // Two stereo frames, low byte first: 0x0001, 0xffff, 0x8000 and 0x7fff, which are 1, -1 and
    // the two ends of the signed 16-bit range.
    const std::vector<unsigned char> data = {0x01, 0x00, 0xff, 0xff, 0x00, 0x80, 0xff, 0x7f};
    WavSound sound;
    ASSERT_TRUE(parseWav(wavBytes(stereo, data, true), sound));
    EXPECT_EQ(sound.channels, 2);
    EXPECT_EQ(sound.rate, 22050);
    EXPECT_EQ(sound.samples, (std::vector<std::int16_t>{1, -1, -32768, 32767}));
}

TEST(Wav, RefusesWhatItCannotPlay)
{
    const std::vector<unsigned char> data = {0, 0, 0, 0};
    Format floats, eightBit, sixChannels;
    floats.encoding = 3;
    eightBit.bits = 8;
    sixChannels.channels = 6;
    std::vector<unsigned char> truncated = wavBytes(Format(), data, false);
    // The sizes in the headers stay as they were, so the data chunk still declares 4 bytes while
    // only 2 are left.
    truncated.resize(truncated.size() - 2);
    Format stereo;
    stereo.channels = 2;
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"empty", {}},
        {"float samples", wavBytes(floats, data, false)},
        {"8-bit samples", wavBytes(eightBit, data, false)},
        {"six channels", wavBytes(sixChannels, data, false)},
        {"data cut short", truncated},
        {"half a stereo frame", wavBytes(stereo, {0, 0}, false)},
        {"not RIFF", std::vector<unsigned char>(64, 'x')},
    };
    for (const auto& c : cases) {
        WavSound sound;
        EXPECT_FALSE(parseWav(c.bytes, sound)) << c.what;
        // A refusal must not leave part of the samples behind.
        EXPECT_TRUE(sound.samples.empty()) << c.what;
    }
}

TEST(Wav, EveryGameSoundReadsPlacedOnesMono)
{
    for (int i = 0; i < soundCount; ++i) {
        const SoundKind& kind = soundKind(static_cast<Sound>(i));
        WavSound sound;
        std::string problem;
        // Stops the test at the first unreadable sound, since the checks below divide by its
        // channels and rate.
        ASSERT_TRUE(readWav(kind.path, sound, problem)) << kind.path << ": " << problem;
        // OpenAL places only one-channel sounds in space.
        if (kind.inWorld) {
            EXPECT_EQ(sound.channels, 1) << kind.path;
        }
        EXPECT_GE(sound.rate, 22050) << kind.path;
        // Samples of all channels are counted together, so dividing by channels gives frames and
        // dividing by rate gives seconds: 22050 stereo samples at 22050 last 0.5. The cast keeps
        // the fraction.
        const double length = static_cast<double>(sound.samples.size()) / sound.channels / sound.rate;
        EXPECT_GT(length, 0.2) << kind.path;
        int peak = 0;
        // Widened to int before the absolute value, because 32768 does not fit in 16 bits.
        for (std::int16_t v : sound.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, 8000) << kind.path << " is nearly silent";
        EXPECT_LT(peak, 32767) << kind.path << " clips";
    }
    WavSound missing;
    std::string problem;
    EXPECT_FALSE(readWav("models/sounds/no-such-sound.wav", missing, problem));
    EXPECT_EQ(problem, "no such file");
}

// Damaged files: each is refused, and under the address sanitizer none is read past its end. The
// bytes stand at the very end of their own block, so one byte too far is caught.
TEST(Wav, DamagedFilesAreRefusedWithoutReadingPastTheirEnd)
{
    const std::vector<unsigned char> good = wavBytes(Format(), {1, 0, 2, 0}, true);
    // Takes the bytes by value, so good stays intact for the other cases, and overwrites the four
    // size bytes at the given offset, lowest first.
    auto withSize = [](std::vector<unsigned char> bytes, std::size_t at, std::uint32_t size) {
        for (std::size_t i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<unsigned char>(size >> (8 * i));
        return bytes;
    };
    // Wraps chunks in a RIFF header whose size is right (the 4 is for "WAVE"), so the fault lies
    // in the chunks alone.
    auto header = [](std::vector<unsigned char> chunks) {
        std::vector<unsigned char> file;
        putTag(file, "RIFF");
        put32(file, static_cast<std::uint32_t>(chunks.size() + 4));
        putTag(file, "WAVE");
        file.insert(file.end(), chunks.begin(), chunks.end());
        return file;
    };
    // Offsets into good: 16 is the format chunk's size field, but 36 and 48 are where the "LIST"
    // and "data" tags start, so their size fields are at 4 more.
    const std::size_t formatSize = 16, listSize = 20 + 16, dataSize = listSize + 12;
    std::vector<unsigned char> formatOnly(good.begin(), good.begin() + listSize);
    std::vector<unsigned char> shortFormat;
    putTag(shortFormat, "fmt ");
    // The declared 8 bytes are all there; the chunk is merely shorter than the 16 a PCM format
    // takes.
    put32(shortFormat, 8);
    shortFormat.insert(shortFormat.end(), 8, 1);
    std::vector<unsigned char> dataFirst;
    putTag(dataFirst, "data");
    put32(dataFirst, 2);
    put16(dataFirst, 7);
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    std::vector<Case> cases = {
        {"an odd-sized last chunk without its pad byte",
         {'R', 'I', 'F', 'F', '\r', 0, 0, 0, 'W', 'A', 'V', 'E', 'j', 'u', 'n', 'k', 1, 0, 0, 0, 0}},
        {"an odd-sized chunk whose pad is the last byte", header({'j', 'u', 'n', 'k', 3, 0, 0, 0, 1, 2, 3, 0})},
        {"an odd-sized chunk, then half a chunk header", header({'j', 'u', 'n', 'k', 1, 0, 0, 0, 9, 0, 'd', 'a'})},
        {"just the RIFF header", header({})},
        {"the format chunk declares 4 GiB", withSize(good, formatSize, 0xffffffffu)},
        {"the odd chunk declares 4 GiB", withSize(good, listSize + 4, 0xffffffffu)},
        {"the data chunk declares 4 GiB", withSize(good, dataSize + 4, 0xfffffffeu)},
        {"the data chunk declares one frame more than it holds", withSize(good, dataSize + 4, 6)},
        {"a format chunk too short for a format", header(shortFormat)},
        {"data before any format", header(dataFirst)},
        {"a format and no data", formatOnly},
    };
    // Every cut of a good file, the header's own bytes included.
    for (std::size_t length = 0; length < good.size(); ++length)
        cases.push_back({"a good file cut short", std::vector<unsigned char>(good.begin(), good.begin() + length)});
    for (const Case& c : cases) {
        WavSound sound;
        EXPECT_FALSE(parseWav(c.bytes, sound)) << c.what << " (" << c.bytes.size() << " bytes)";
        EXPECT_TRUE(sound.samples.empty()) << c.what;
        // Holds even where a valid format chunk came before the damage, so the format must not be
        // left in the result either.
        EXPECT_EQ(sound.channels, 0) << c.what;
    }
    WavSound sound;
    // Shows that the refusals above come from the damage and not from how wavBytes builds a file.
    ASSERT_TRUE(parseWav(good, sound)) << "the uncut file the damaged ones come from";
    EXPECT_EQ(sound.samples, (std::vector<std::int16_t>{1, 2}));
}
