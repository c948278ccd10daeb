// Banded wood: box building with grain along the long axis, and the banded wood images.
#include "wood.h"

#include <cmath>

#include "image_writer.h"
#include "noise.h"

namespace {
// Shades wood by choosing one of several brightness bands in a shared image instead of lighting
// each box separately. writeWoodTexture paints the bands from these shades, and addWoodBox picks a
// band per face through woodBandFor and maps the face into it with woodBandV. Painting and mapping
// must agree on band order and height, so changing a shade means regenerating both images and
// boxes.
const double bandShades[woodBandCount] = {1.0, 0.84, 0.68, 0.52};
constexpr int woodImageSize = 256;
}  // namespace

// No range check: band must be from 0 to woodBandCount - 1.
double woodBandShade(int band) { return bandShades[band]; }

// Picks the band whose shade is nearest to the baked light; a tie keeps the lower index. A shade
// of 0.9 is 0.1 from band 0 and 0.06 from band 1, so it gives 1.
int woodBandFor(Vec3 normal) {
    double shade = bakedShade(normal);
    int best = 0;
    for (int b = 1; b < woodBandCount; ++b)
        if (std::fabs(bandShades[b] - shade) < std::fabs(bandShades[best] - shade)) best = b;
    return best;
}

// Keeps 3 texels clear at both band edges so filtering does not pick up the next band. With four
// bands, band 1 runs from about 0.262 to 0.488.
double woodBandV(int band, double fraction) {
    double margin = 3.0 / woodImageSize;
    double height = 1.0 / woodBandCount;
    return band * height + margin + (height - 2 * margin) * fraction;
}

void addWoodBox(Mesh& mesh, Vec3 centre, Vec3 halfSize, int longAxis, double grainScale, double grainOffset) {
    auto component = [](Vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; };
    auto unit = [](int axis) { return Vec3{axis == 0 ? 1.0 : 0.0, axis == 1 ? 1.0 : 0.0, axis == 2 ? 1.0 : 0.0}; };
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            Vec3 normal = unit(axis) * sign;
            // The two axes spanning the face: grain first when the face runs along the long axis.
            int a = axis == longAxis ? (axis + 1) % 3 : longAxis;
            // Axis numbers sum to 3, so this is the remaining one: axis 1 with grain along 0
            // leaves 2.
            int b = 3 - axis - a;
            int band = woodBandFor(normal);
            Vec3 base = centre + normal * component(halfSize, axis);
            Vec3 ea = unit(a) * component(halfSize, a), eb = unit(b) * component(halfSize, b);
            Vec3 p[4] = {base - ea - eb, base + ea - eb, base + ea + eb, base - ea + eb};
            double lengthA = 2 * component(halfSize, a);
            Vec2 t[4];
            for (int k = 0; k < 4; ++k) {
                double along = (k == 1 || k == 2) ? lengthA : 0.0;
                double across = (k >= 2) ? 1.0 : 0.0;
                // Grain density follows real length, so u can pass 1 on long boxes and relies on
                // the image repeating.
                t[k] = {grainOffset + along * grainScale, woodBandV(band, across)};
            }
            mesh.addTriangle(p[0], p[1], p[2], t[0], t[1], t[2], normal);
            mesh.addTriangle(p[0], p[2], p[3], t[0], t[2], t[3], normal);
        }
}

void writeWoodTexture(const WoodStyle& style, const std::string& path) {
    Image image(woodImageSize, woodImageSize);
    const int period = 4;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            double u = static_cast<double>(x) / image.width, v = static_cast<double>(y) / image.height;
            // Integer division gives equal rows per band, in the same order woodBandV uses.
            int band = y * woodBandCount / image.height;
            // Grain runs along u and repeats across the image's width, so boxes can tile it.
            double warp = periodicFbm(u * period, v * 8, period, 3, style.seed) * 0.6;
            double rings = 0.5 + 0.5 * std::sin((v * 40 + warp * 3) * 6.2831853);
            // The factor on u equals the noise period, which is what keeps the left and right
            // edges matching; change them together.
            double fibres = periodicFbm(u * 32, v * 64, 32, 2, style.seed + 7);
            double knots = periodicNoise(u * 8, v * 16, 8, style.seed + 13);
            double tone = 1.0 + style.grainContrast * (rings - 0.5) + 0.08 * fibres
                          - style.plankDarkening * smoothstep(0.55, 0.9, knots);
            double shade = woodBandShade(band);
            // A touch of ambient occlusion toward each band's edges reads as a rounded beam.
            double across = std::fmod(v * woodBandCount, 1.0);
            // Brightness falls to 0.88 at a band's edges and is full at its middle.
            shade *= 0.88 + 0.12 * std::sin(across * 3.14159265);
            Rgb colour{style.baseR, style.baseG, style.baseB};
            image.at(x, y) = colour * (tone * shade);
        }
    writeJpeg(image, path, 90);
}
