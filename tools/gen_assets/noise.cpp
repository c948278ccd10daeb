// Hash-based noise functions and the generator's random number source.
#include "noise.h"

#include <cmath>

// Results depend only on seeds and inputs, so the same seed repeats the same output. Random
// advances a 64-bit state on each call and scrambles it, which makes the order of calls matter.
// The noise functions hold no state: hash3 turns a lattice point and seed into bits, which become
// gradient directions in the repeating 2D noise or plain values in the 3D noise. Both blend
// between lattice points with fade, and octaveSum layers them into finer detail.
uint64_t Random::next() {
    uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// The top 53 bits fit a double exactly, and dividing by 2^53 gives a value from 0 up to but not
// including 1.
double Random::uniform() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }

double Random::range(double low, double high) { return low + (high - low) * uniform(); }

// The rotations between coordinates make their order count, so swapping x and y changes the hash.
// Unsigned arithmetic keeps negative coordinates and overflow well defined.
static uint32_t hash3(int x, int y, int z, uint32_t seed) {
    uint32_t h = seed * 0x27d4eb2dU;
    h ^= static_cast<uint32_t>(x) * 0x85ebca6bU;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xc2b2ae35U;
    h = (h << 17) | (h >> 15);
    h ^= static_cast<uint32_t>(z) * 0x165667b1U;
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

// Slope and curvature are zero at 0 and 1, so neighbouring cells join without visible creases.
static double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

static double gradientDot(int ix, int iy, double dx, double dy, int period, uint32_t seed) {
    // Wrapping before hashing is what makes the noise tile: with period 16, index 16 gets the
    // gradient of 0 and -1 that of 15. The period must be positive.
    int wx = ((ix % period) + period) % period;
    int wy = ((iy % period) + period) % period;
    double angle = (hash3(wx, wy, 0, seed) & 0xffff) / 65536.0 * 6.283185307179586;
    return std::cos(angle) * dx + std::sin(angle) * dy;
}

double periodicNoise(double x, double y, int period, uint32_t seed) {
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    double fx = x - ix, fy = y - iy;
    double n00 = gradientDot(ix, iy, fx, fy, period, seed);
    double n10 = gradientDot(ix + 1, iy, fx - 1, fy, period, seed);
    double n01 = gradientDot(ix, iy + 1, fx, fy - 1, period, seed);
    double n11 = gradientDot(ix + 1, iy + 1, fx - 1, fy - 1, period, seed);
    double u = fade(fx), v = fade(fy);
    double nx0 = n00 + (n10 - n00) * u, nx1 = n01 + (n11 - n01) * u;
    // The result is 0 at every lattice point, where the nearest corner's offset is zero. The
    // factor stretches the blend, which stays within about 0.71, to roughly -1..1.
    return 1.4 * (nx0 + (nx1 - nx0) * v);
}

// Octave o contributes with weight 2^-o; the sum is normalised back to about -1..1.
template <typename Octave>
static double octaveSum(int octaves, Octave octave) {
    double sum = 0, amplitude = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * octave(o);
        norm += amplitude;
        amplitude *= 0.5;
    }
    // At least one octave is needed, or this divides by zero. Three octaves weigh 1, 0.5 and 0.25,
    // so norm is 1.75.
    return sum / norm;
}

double periodicFbm(double x, double y, int period, int octaves, uint32_t seed) {
    return octaveSum(octaves, [&](int o) {
        int scale = 1 << o;
        // The period grows with the coordinates so that all octaves repeat together: with period
        // 16, octave 1 has period 32 and still repeats when x grows by 16.
        return periodicNoise(x * scale, y * scale, period * scale, seed + o * 101);
    });
}

static double latticeValue(int x, int y, int z, uint32_t seed) {
    // The low 24 bits map evenly onto -1..1: 0 gives -1 and 0xffffff gives 1.
    return (hash3(x, y, z, seed) & 0xffffff) / 8388607.5 - 1.0;
}

double valueNoise3(double x, double y, double z, uint32_t seed) {
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y)),
        iz = static_cast<int>(std::floor(z));
    double u = fade(x - ix), v = fade(y - iy), w = fade(z - iz);
    double c[2][2][2];
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b)
            for (int d = 0; d < 2; ++d) c[a][b][d] = latticeValue(ix + a, iy + b, iz + d, seed);
    auto lerp = [](double p, double q, double t) { return p + (q - p) * t; };
    // The corners are indexed x, y, z and collapsed in that order: eight values to four, then two,
    // then one.
    double x00 = lerp(c[0][0][0], c[1][0][0], u), x10 = lerp(c[0][1][0], c[1][1][0], u);
    double x01 = lerp(c[0][0][1], c[1][0][1], u), x11 = lerp(c[0][1][1], c[1][1][1], u);
    return lerp(lerp(x00, x10, v), lerp(x01, x11, v), w);
}

double fbm3(double x, double y, double z, int octaves, uint32_t seed) {
    return octaveSum(octaves, [&](int o) {
        // A factor slightly off 2 keeps the lattice points of successive octaves from lining up
        // regularly; nothing here has to tile, so it need not be whole.
        double scale = std::pow(2.03, o);
        return valueNoise3(x * scale, y * scale, z * scale, seed + o * 131);
    });
}
