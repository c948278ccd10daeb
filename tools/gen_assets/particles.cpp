// Particle sprites: black means no effect in every blend they are drawn with.
#include <cmath>

#include "generator.h"
#include "image_writer.h"
#include "noise.h"

namespace {

constexpr int spriteSize = 64;

// Calls paint with the offset from the sprite's centre in units of its radius.
template <typename Paint>
Image sprite(Paint paint) {
    Image image(spriteSize, spriteSize);
    for (int y = 0; y < spriteSize; ++y)
        for (int x = 0; x < spriteSize; ++x) {
            double dx = (x + 0.5) / spriteSize * 2 - 1, dy = (y + 0.5) / spriteSize * 2 - 1;
            image.at(x, y) = paint(dx, dy, std::hypot(dx, dy));
        }
    return image;
}

// Fades to exact black before the square's edge, so no sprite shows its outline.
double edgeFade(double r) { return 1.0 - smoothstep(0.8, 0.98, r); }

}  // namespace

// Hundreds of glow and spark sprites overlap near their volcano and are added up: kept dim, the
// fountain keeps its shape instead of saturating to one white blob.
constexpr double glowStrength = 0.3;
constexpr double sparkStrength = 0.5;

void writeParticleSprites(const std::string& dir) {
    writeBmp(sprite([](double, double, double r) {
                 double glow = std::exp(-r * r * 5.0) * edgeFade(r), core = std::exp(-r * r * 30.0);
                 return (Rgb{0.45, 0.7, 1.0} * glow + Rgb{0.55, 0.3, 0.0} * core) * glowStrength;
             }),
             dir + "/particles/glowpart.bmp");
    writeBmp(sprite([](double, double, double r) {
                 double glow = std::exp(-r * r * 5.5) * edgeFade(r), core = std::exp(-r * r * 28.0);
                 return (Rgb{1.0, 0.3, 0.08} * glow + Rgb{0.0, 0.5, 0.3} * core) * sparkStrength;
             }),
             dir + "/particles/redpart.bmp");
    writeBmp(sprite([](double dx, double dy, double r) {
                 double puff = 0.5 + 0.5 * periodicFbm(dx * 2 + 2, dy * 2 + 2, 8, 3, 91);
                 double density = std::exp(-r * r * 3.0) * edgeFade(r) * (0.6 + 0.4 * puff);
                 return Rgb{0.22, 0.21, 0.2} * density;
             }),
             dir + "/particles/smoke.bmp");
    writeBmp(sprite([](double dx, double dy, double r) {
                 double rim = std::exp(-std::pow((r - 0.8) / 0.07, 2.0)) * edgeFade(r);
                 double inner = 0.08 * smoothstep(0.8, 0.3, r);
                 double highlight = std::exp(-(std::pow(dx + 0.32, 2.0) + std::pow(dy - 0.35, 2.0)) / 0.012);
                 double v = 0.75 * rim + inner + 0.9 * highlight;
                 return Rgb{v * 0.85, v * 0.95, v};
             }),
             dir + "/particles/bubble.bmp");
}
