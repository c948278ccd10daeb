// Reading the game's sounds: 16-bit PCM WAV files, mono or stereo.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WavSound {
    int rate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;  // interleaved frames
};

// Reads the whole file; false (and sound left empty) unless it is 16-bit integer PCM with one or two
// channels and a whole number of frames, with why in problem: "no such file", "not a 16-bit PCM WAV
// file".
bool readWav(const char* path, WavSound& sound, std::string& problem);
// The same from bytes already in memory; it reads nothing outside them, whatever the chunks declare.
bool parseWav(const std::vector<unsigned char>& bytes, WavSound& sound);
