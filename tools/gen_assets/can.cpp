// The rusty can: a dented tin lying on its side, and rust.jpg with its wrap and both lids.
#include <cmath>

#include "generator.h"
#include "image_writer.h"
#include "mesh_builder.h"
#include "noise.h"

namespace {

constexpr double pi = 3.14159265358979;

// The game draws the can at scale 0.1, which scales texture coordinates too: positions and
// texture coordinates are stored ten times larger than meant.
constexpr double storedScale = 10.0;
constexpr double canRadius = 2.0, canHalfLength = 3.0, axisHeight = 1.9;

// Image layout in texture units: the wrap above, the two lids as discs in the strip below.
constexpr double wrapBottom = 0.27, wrapTop = 1.0;
constexpr double lidRadius = 0.11, lidCentreV = 0.13;
constexpr double lidCentreU[2] = {0.13, 0.38};  // +x lid, -x lid

Vec3 lidNormal(int lid) { return {lid == 0 ? 1.0 : -1.0, 0, 0}; }

double dent(double x, double angle) {
    double d = 0;
    double dx = x - 1.1, da = std::remainder(angle - 2.2, 2 * pi);
    d += 0.09 * std::exp(-(dx * dx) / 0.5 - (da * da) / 0.12);
    dx = x + 1.8;
    da = std::remainder(angle - 4.6, 2 * pi);
    d += 0.05 * std::exp(-(dx * dx) / 0.3 - (da * da) / 0.08);
    return d;
}

Mesh canMesh() {
    const int segments = 28;
    struct Ring {
        double x, radius;
    };
    std::vector<Ring> body;
    body.push_back({-canHalfLength, 1.92});
    for (int k = 0; k <= 8; ++k) body.push_back({-2.85 + 5.7 * k / 8.0, canRadius});
    body.push_back({canHalfLength, 1.92});
    Mesh mesh;
    // Every point goes through the dents, so the lids meet the wrap exactly.
    auto point = [](double x, double radius, double angle) {
        radius *= 1.0 - dent(x, angle);
        return Vec3{x, axisHeight + radius * std::cos(angle), radius * std::sin(angle)};
    };
    // The wrap: angle 0 at the top, growing toward +z; u follows the angle, v the length.
    for (size_t r = 0; r + 1 < body.size(); ++r)
        for (int s = 0; s < segments; ++s) {
            double a0 = 2 * pi * s / segments, a1 = 2 * pi * (s + 1) / segments;
            Ring p = body[r], q = body[r + 1];
            auto at = [&](const Ring& ring, double angle) {
                return point(ring.x, ring.radius, angle);
            };
            auto tex = [&](const Ring& ring, int step) {
                double v = wrapBottom + (wrapTop - wrapBottom) * (ring.x + canHalfLength) / (2 * canHalfLength);
                return Vec2{static_cast<double>(step) / segments, v};
            };
            Vec3 outward = normalized(Vec3{0, std::cos((a0 + a1) / 2), std::sin((a0 + a1) / 2)});
            mesh.addTriangle(at(p, a0), at(q, a0), at(q, a1), tex(p, s), tex(q, s), tex(q, s + 1), outward);
            mesh.addTriangle(at(p, a0), at(q, a1), at(p, a1), tex(p, s), tex(q, s + 1), tex(p, s + 1), outward);
        }
    // Each lid: a rim sloping inward to a recessed flat disc.
    for (int lid = 0; lid < 2; ++lid) {
        double sign = lid == 0 ? 1.0 : -1.0;
        Vec3 normal = lidNormal(lid);
        auto lidTex = [&](double radius, double angle) {
            double k = lidRadius / canRadius;
            return Vec2{lidCentreU[lid] + sign * k * radius * std::sin(angle), lidCentreV + k * radius * std::cos(angle)};
        };
        Vec3 centre = point(sign * 2.9, 0, 0);
        for (int s = 0; s < segments; ++s) {
            double a0 = 2 * pi * s / segments, a1 = 2 * pi * (s + 1) / segments;
            Vec3 rim0 = point(sign * canHalfLength, 1.92, a0), rim1 = point(sign * canHalfLength, 1.92, a1);
            Vec3 in0 = point(sign * 2.9, 1.78, a0), in1 = point(sign * 2.9, 1.78, a1);
            mesh.addTriangle(rim0, rim1, in1, lidTex(1.92, a0), lidTex(1.92, a1), lidTex(1.78, a1), normal);
            mesh.addTriangle(rim0, in1, in0, lidTex(1.92, a0), lidTex(1.78, a1), lidTex(1.78, a0), normal);
            mesh.addTriangle(in0, in1, centre, lidTex(1.78, a0), lidTex(1.78, a1), lidTex(0, 0), normal);
        }
    }
    for (auto& t : mesh.texCoords) t = {t.u * storedScale, t.v * storedScale};
    return mesh;
}

Rgb paintedMetal(double u, double v, double rustiness) {
    // Old label: faded blue with a cream band and a red stripe, eaten by rust.
    double along = (v - wrapBottom) / (wrapTop - wrapBottom);
    Rgb paint{0.2, 0.36, 0.5};
    if (along > 0.35 && along < 0.65) paint = Rgb{0.78, 0.72, 0.55};
    if (along > 0.47 && along < 0.53) paint = Rgb{0.62, 0.2, 0.15};
    double rust = periodicFbm(u * 8, v * 8, 8, 5, 61) * 0.5 + 0.5;
    double pits = periodicFbm(u * 32, v * 32, 32, 2, 67);
    Rgb rustColour = mix(Rgb{0.45, 0.2, 0.08}, Rgb{0.72, 0.38, 0.14}, clamp01(0.5 + pits));
    double cover = smoothstep(0.42 - rustiness, 0.58 - rustiness, rust);
    Rgb c = mix(paint, rustColour, cover);
    return c * (1.0 - 0.25 * smoothstep(0.3, 0.7, pits) * cover);
}

Image rustImage() {
    Image image(256, 256);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            double u = (x + 0.5) / image.width, v = (y + 0.5) / image.height;
            Rgb colour;
            double shade = 0.7;
            if (v >= wrapBottom - 0.01) {
                double along = (v - wrapBottom) / (wrapTop - wrapBottom);
                double angle = 2 * pi * u;
                Vec3 normal{0, std::cos(angle), std::sin(angle)};
                // Ground contact underneath, seams rolled in near both ends.
                double contact = 1.0 - 0.5 * smoothstep(0.55, 1.0, -std::cos(angle));
                double seam = std::min(along, 1.0 - along);
                double ribs = 1.0 - 0.25 * (1.0 - smoothstep(0.0, 0.035, seam)) +
                              0.06 * std::sin(along * 2 * pi * 14) * smoothstep(0.04, 0.08, seam);
                shade = bakedShade(normal) * contact * ribs;
                colour = paintedMetal(u, v, 0.08);
            } else {
                colour = paintedMetal(u, v, 0.35) * 0.9;
                for (int lid = 0; lid < 2; ++lid) {
                    double du = u - lidCentreU[lid], dv = v - lidCentreV;
                    double r = std::sqrt(du * du + dv * dv) / lidRadius;
                    if (r > 1.15) continue;
                    // Rim rings, a pull-tab scar, shadow toward the ground (down in the disc).
                    double rings = 1.0 - 0.2 * std::exp(-std::pow((r - 0.89) / 0.04, 2.0)) +
                                   0.12 * std::exp(-std::pow((r - 0.96) / 0.03, 2.0));
                    double low = 1.0 - 0.35 * smoothstep(0.2, 1.0, -dv / lidRadius);
                    shade = bakedShade(lidNormal(lid)) * 1.2 * rings * low;
                    Rgb metal = mix(Rgb{0.55, 0.5, 0.45}, Rgb{0.6, 0.3, 0.12},
                                    clamp01(0.5 + periodicFbm(u * 16, v * 16, 16, 3, 71 + lid)));
                    colour = metal;
                }
            }
            image.at(x, y) = colour * shade;
        }
    return image;
}

}  // namespace

void writeCan(const std::string& dir) {
    writeObj(canMesh(), dir + "/can.obj", "Reefward rusty can, stored ten times larger: drawn at scale 0.1 with rust.jpg");
    writeJpeg(rustImage(), dir + "/rust.jpg", 90);
}
