// Deterministic random numbers and tileable noise for the generator's textures and shapes.
#pragma once

#include <cstdint>

// A small fixed-sequence generator (splitmix64), so every run writes the same files.
struct Random {
    uint64_t state;
    explicit Random(uint64_t seed) : state(seed) {}
    uint64_t next();
    double uniform();                        // 0 <= value < 1
    double range(double low, double high);
};

// Gradient noise on a lattice that repeats every period cells in x and in y; about -1..1.
double periodicNoise(double x, double y, int period, uint32_t seed);
// Sum of octaves of periodicNoise; every octave repeats within the same tile.
double periodicFbm(double x, double y, int period, int octaves, uint32_t seed);
// Smooth value noise in 3-D space (not periodic), about -1..1.
double valueNoise3(double x, double y, double z, uint32_t seed);
double fbm3(double x, double y, double z, int octaves, uint32_t seed);
