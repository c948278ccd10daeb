// Caustics frames: light refracted through an animated, tileable wave surface and gathered on
// the floor. Every wave fits a whole number of times into the tile, so the frames tile.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "generator.h"
#include "image_writer.h"
#include "noise.h"

namespace {

constexpr double pi = 3.14159265358979;
constexpr int tileSize = 256;
constexpr int raysPerTexelSide = 4;
constexpr double floorDepth = 16.0;  // distance from the surface to the floor, in texels

struct Wave {
    int kx, ky;        // cycles per tile
    double amplitude;  // in texels
    double phase, speed;
};

std::vector<Wave> makeWaves() {
    Random random(7);
    std::vector<Wave> waves;
    const int counts[][2] = {{7, 3}, {-5, 8}, {2, -9}, {10, 5}, {-9, -2}, {6, -7}, {-3, -11}, {12, -1}};
    for (const auto& k : counts) {
        double wavelength = tileSize / std::hypot(k[0], k[1]);
        // Sized so that each wave alone bends light a third of the way to a focus on the floor;
        // where several crests agree the rays cross and draw the bright lines.
        double focus = 0.34 * random.range(0.8, 1.15);
        waves.push_back({k[0], k[1], focus * wavelength * wavelength / (4 * pi * pi * floorDepth),
                         random.range(0, 2 * pi), random.range(0.22, 0.38) * (random.uniform() < 0.5 ? -1 : 1)});
    }
    return waves;
}

// Where a ray entering the surface at (x, y) reaches the floor: displaced along the slope.
void refract(const std::vector<Wave>& waves, double time, double x, double y, double& outX, double& outY) {
    double gx = 0, gy = 0;
    for (const Wave& w : waves) {
        double fx = 2 * pi * w.kx / tileSize, fy = 2 * pi * w.ky / tileSize;
        double s = -std::sin(fx * x + fy * y + w.phase + w.speed * time);
        gx += w.amplitude * fx * s;
        gy += w.amplitude * fy * s;
    }
    outX = x - floorDepth * gx;
    outY = y - floorDepth * gy;
}

std::vector<double> gatherLight(const std::vector<Wave>& waves, double time) {
    std::vector<double> light(tileSize * tileSize, 0.0);
    const int rays = tileSize * raysPerTexelSide;
    const double weight = 1.0 / (raysPerTexelSide * raysPerTexelSide);
    for (int j = 0; j < rays; ++j)
        for (int i = 0; i < rays; ++i) {
            double x = (i + 0.5) / raysPerTexelSide, y = (j + 0.5) / raysPerTexelSide, fx, fy;
            refract(waves, time, x, y, fx, fy);
            fx -= 0.5;
            fy -= 0.5;
            double bx = std::floor(fx), by = std::floor(fy);
            double tx = fx - bx, ty = fy - by;
            int x0 = ((static_cast<int>(bx) % tileSize) + tileSize) % tileSize, x1 = (x0 + 1) % tileSize;
            int y0 = ((static_cast<int>(by) % tileSize) + tileSize) % tileSize, y1 = (y0 + 1) % tileSize;
            light[y0 * tileSize + x0] += weight * (1 - tx) * (1 - ty);
            light[y0 * tileSize + x1] += weight * tx * (1 - ty);
            light[y1 * tileSize + x0] += weight * (1 - tx) * ty;
            light[y1 * tileSize + x1] += weight * tx * ty;
        }
    // A slight blur across the wrap-around, as the floor's distance softens the lines.
    std::vector<double> blurred(light.size());
    const double kernel[3] = {0.25, 0.5, 0.25};
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < tileSize; ++y)
            for (int x = 0; x < tileSize; ++x) {
                double sum = 0;
                for (int k = -1; k <= 1; ++k) {
                    int sx = pass == 0 ? (x + k + tileSize) % tileSize : x;
                    int sy = pass == 1 ? (y + k + tileSize) % tileSize : y;
                    sum += kernel[k + 1] * light[sy * tileSize + sx];
                }
                blurred[y * tileSize + x] = sum;
            }
        light.swap(blurred);
    }
    return light;
}

}  // namespace

void writeCausticFrames(const std::string& dir) {
    std::vector<Wave> waves = makeWaves();
    for (int frame = 8; frame <= 23; ++frame) {
        std::vector<double> light = gatherLight(waves, frame - 8.0);
        Image image(tileSize, tileSize);
        for (int i = 0; i < tileSize * tileSize; ++i) {
            // The frames multiply the scene: a dim base that never blacks it out, lines up to white.
            double line = clamp01((light[i] - 0.75) / 2.2);
            double v = 0.6 + 0.4 * std::pow(line, 0.7);
            image.pixels[i] = Rgb{v * 0.93 + 0.07 * line, v * 0.99 + 0.01 * line, v};
        }
        char path[64];
        std::snprintf(path, sizeof path, "/caustics/save.%02d.tif", frame);
        writeTiff(image, dir + path);
    }
}
