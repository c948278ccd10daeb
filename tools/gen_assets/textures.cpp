// Scene images: rippled sand, the two woods, the mirror's tint and the grass blades.
#include <algorithm>
#include <cmath>

#include "generator.h"
#include "image_writer.h"
#include "noise.h"
#include "wood.h"

namespace {

constexpr double pi = 3.14159265358979;

// Sand ripples on a tile of 40 x 40 units (how the game maps it): wave counts are whole numbers
// per tile and every noise repeats with the tile, so the image joins itself on all sides.
double rippleHeight(double u, double v) {
    double warp = 1.6 * periodicFbm(u * 4, v * 4, 4, 3, 5);
    double phase = 2 * pi * (56 * u + 22 * v) + warp * 2 * pi;
    // Ripples have a gentle windward slope and a steep lee side.
    double s = std::sin(phase);
    double ripple = s + 0.35 * std::sin(2 * phase + 0.9);
    double strength = 0.55 + 0.45 * periodicFbm(u * 3 + 0.3, v * 3, 3, 2, 9);
    double fine = 0.25 * periodicFbm(u * 64, v * 64, 64, 2, 13);
    return ripple * strength + fine;
}

Image sandImage() {
    const int size = 512;
    Image image(size, size);
    const double step = 1.0 / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double u = (x + 0.5) * step, v = (y + 0.5) * step;
            double dhdu = (rippleHeight(u + step, v) - rippleHeight(u - step, v)) / 2;
            double dhdv = (rippleHeight(u, v + step) - rippleHeight(u, v - step)) / 2;
            // s follows world x and t world z; the light comes from above and from +x.
            double slopeLight = -(dhdu * 0.85 + dhdv * 0.35);
            double tone = 1.0 + 0.09 * periodicFbm(u * 5, v * 5, 5, 4, 17);
            double grains = 0.06 * periodicNoise(u * 256, v * 256, 256, 19);
            Rgb sand = mix(Rgb{0.66, 0.6, 0.45}, Rgb{0.84, 0.77, 0.6}, clamp01(0.5 + 0.5 * rippleHeight(u, v) * 0.5));
            double algae = smoothstep(0.3, 0.7, periodicFbm(u * 6 + 0.7, v * 6, 6, 3, 23));
            sand = mix(sand, Rgb{0.5, 0.56, 0.38}, 0.35 * algae);
            image.at(x, y) = sand * ((0.96 + 0.5 * slopeLight) * tone + grains);
        }
    // Pebbles and shell bits with a shadow on the side away from the light; wrapped at the edges.
    Random random(29);
    for (int i = 0; i < 260; ++i) {
        double cx = random.uniform() * size, cy = random.uniform() * size;
        double radius = random.range(0.8, 2.6);
        Rgb colour = random.uniform() < 0.3 ? Rgb{0.92, 0.88, 0.8}
                                             : mix(Rgb{0.35, 0.32, 0.28}, Rgb{0.6, 0.52, 0.42}, random.uniform());
        int reach = static_cast<int>(radius) + 3;
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                int px = ((static_cast<int>(cx) + dx) % size + size) % size;
                int py = ((static_cast<int>(cy) + dy) % size + size) % size;
                double fx = static_cast<int>(cx) + dx + 0.5 - cx, fy = static_cast<int>(cy) + dy + 0.5 - cy;
                double shadow = std::hypot(fx + radius * 0.6, fy + radius * 0.2) / (radius * 1.1);
                double body = std::hypot(fx, fy) / radius;
                Rgb& p = image.at(px, py);
                if (body < 1.0) {
                    double lit = 0.75 + 0.35 * clamp01((fx * 0.8 + fy * 0.3) / radius + 0.3);
                    p = mix(p, colour * lit, smoothstep(1.0, 0.7, body));
                } else if (shadow < 1.0) {
                    p = p * (0.75 + 0.25 * shadow);
                }
            }
    }
    return image;
}

// "framebuffer x (1 - image)": black shows the reflection, brighter parts darken it. The image's
// s runs across the mirror's 1.34-unit depth, t along its 2.6-unit width.
Image mirrorImage() {
    Image image(128, 256);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            double across = (x + 0.5) / image.width * 1.34, along = (y + 0.5) / image.height * 2.6;
            double edge = std::min({across, 1.34 - across, along, 2.6 - along});
            double rim = 0.42 * std::exp(-edge / 0.07) + 0.08 * std::exp(-edge / 0.3);
            double streak = 0;
            for (double offset : {0.55, 0.8, 1.7}) {
                double d = (along - offset - 0.6 * across) / 0.05;
                streak += 0.07 * std::exp(-d * d);
            }
            double haze = 0.03 + 0.015 * periodicFbm(across * 3, along * 3, 8, 3, 37);
            double v = rim + streak + haze;
            image.at(x, y) = Rgb{v * 0.95, v, v * 1.02};
        }
    return image;
}

// Left half: the lit side of a blade; right half: its shaded back. Base (v 0) dark, tips light.
Image grassImage() {
    Image image(128, 128);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            int half = x * 2 / image.width;
            double across = std::fmod((x + 0.5) * 2.0 / image.width, 1.0);
            double up = (y + 0.5) / image.height;
            Rgb base{0.1, 0.22, 0.07}, middle{0.28, 0.55, 0.16}, tip{0.62, 0.72, 0.3};
            Rgb colour = up < 0.55 ? mix(base, middle, smoothstep(0.0, 0.55, up)) : mix(middle, tip, smoothstep(0.55, 1.0, up));
            double rib = std::exp(-std::pow((across - 0.5) / 0.06, 2.0));
            double veins = 0.94 + 0.06 * std::sin(across * 2 * pi * 5);
            double edges = 1.0 - 0.3 * std::pow(std::fabs(across - 0.5) * 2, 4.0);
            double spots = 1.0 + 0.08 * periodicFbm(x / 8.0, y / 8.0, 16, 2, 41);
            double shade = (half == 0 ? 1.0 : 0.6) * (0.55 + 0.45 * smoothstep(0.0, 0.5, up));
            image.at(x, y) = (colour * (veins * edges * spots) + Rgb{0.12, 0.14, 0.05} * rib) * shade;
        }
    return image;
}

}  // namespace

void writeSceneTextures(const std::string& dir) {
    writeJpeg(sandImage(), dir + "/terrain.jpg", 88);
    writeWoodTexture({0.8, 0.68, 0.5, 0.22, 0.25, 51}, dir + "/wood.jpg");
    writeWoodTexture({0.62, 0.36, 0.2, 0.3, 0.15, 53}, dir + "/wood2.jpg");
    writeJpeg(mirrorImage(), dir + "/mirror.jpg", 92);
    writeJpeg(grassImage(), dir + "/grass.jpg", 90);
}
