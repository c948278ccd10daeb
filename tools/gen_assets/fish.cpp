// The fish: the player's ten swimming keyframes with fish.bmp, and the caged fish with wavorin.bmp.
#include <cmath>
#include <cstdio>

#include "generator.h"
#include "image_writer.h"
#include "mesh_builder.h"
#include "noise.h"

namespace {

constexpr double pi = 3.14159265358979;

struct FishShape {
    double length;          // nose (-z) to tail tip (+z)
    double bodyEnd;         // z where the body closes at the tail's root
    double topHeight, bottomHeight, halfWidth;
    double dorsalStart, dorsalEnd, dorsalHeight;  // along the body, 0..1
    double analStart, analEnd, analDepth;
    double tailSpread, tailFork;                  // half height of the tail's tips, depth of its notch
    double pectoralAt;                            // along the body, 0..1
};

struct FishColours {
    Rgb back, flank, belly, fin, finEdge;
    bool clownBands;
};

const FishShape playerShape = {1.2, 0.38, 0.16, 0.14, 0.095, 0.34, 0.64, 0.085, 0.66, 0.84, 0.055, 0.15, 0.07, 0.3};
const FishColours playerColours = {{0.08, 0.3, 0.55}, {0.45, 0.68, 0.8}, {0.92, 0.93, 0.9},
                                   {0.98, 0.78, 0.2}, {1.0, 0.92, 0.55}, false};
const FishShape cagedShape = {1.5, 0.48, 0.27, 0.25, 0.12, 0.3, 0.72, 0.16, 0.62, 0.86, 0.12, 0.22, 0.03, 0.3};
const FishColours cagedColours = {{0.85, 0.3, 0.05}, {1.0, 0.5, 0.1}, {1.0, 0.65, 0.3},
                                  {0.95, 0.45, 0.08}, {0.12, 0.08, 0.06}, true};

double noseZ(const FishShape& f) { return -f.length / 2; }
double tailZ(const FishShape& f) { return f.length / 2; }
double bodyFraction(const FishShape& f, double z) { return (z - noseZ(f)) / (f.bodyEnd - noseZ(f)); }
double bodyZ(const FishShape& f, double s) { return noseZ(f) + s * (f.bodyEnd - noseZ(f)); }

// Thickness profile along the body: blunt nose, deepest a third of the way, a slim tail root.
double profile(double s) {
    if (s <= 0 || s >= 1) return 0;
    return std::pow(std::sin(pi * std::pow(s, 0.62)), 0.75) * (1.0 - 0.55 * s * s);
}

double topAt(const FishShape& f, double s) { return f.topHeight * profile(s); }
double bottomAt(const FishShape& f, double s) { return f.bottomHeight * profile(s); }

// The image spans the fish's side view: u from nose to tail tip, v over the whole height.
double imageBottom(const FishShape& f) { return -(f.bottomHeight + f.analDepth + 0.04); }
double imageTop(const FishShape& f) { return f.topHeight + f.dorsalHeight + 0.04; }
Vec2 sideProjection(const FishShape& f, Vec3 p) {
    return {(p.z - noseZ(f)) / f.length, (p.y - imageBottom(f)) / (imageTop(f) - imageBottom(f))};
}

// A flat fin in the fish's middle plane between a root line and an outer edge, both sides.
void addMidFin(Mesh& mesh, const FishShape& f, const std::vector<Vec3>& root, const std::vector<Vec3>& edge) {
    Mesh fin;
    for (size_t i = 0; i < root.size(); ++i) {
        fin.addPosition(root[i]);
        fin.addTexCoord(sideProjection(f, root[i]));
        fin.addPosition(edge[i]);
        fin.addTexCoord(sideProjection(f, edge[i]));
    }
    for (int i = 0; i + 1 < static_cast<int>(root.size()); ++i) {
        Corner r0{2 * i, 2 * i}, e0{2 * i + 1, 2 * i + 1}, r1{2 * i + 2, 2 * i + 2}, e1{2 * i + 3, 2 * i + 3};
        fin.addFace(r0, r1, e1);
        fin.addFace(r0, e1, e0);
    }
    fin.addBackFaces();
    mesh.append(fin);
}

Mesh fishMesh(const FishShape& f) {
    Mesh mesh;
    const int rings = 20, around = 16;
    // Body: nose point, rings, tail point; texture coordinates are the side view of each point.
    mesh.addPosition({0, 0, noseZ(f)});
    for (int r = 1; r <= rings; ++r) {
        double s = static_cast<double>(r) / (rings + 1);
        s = s * s * (3 - 2 * s) * 0.35 + s * 0.65;  // denser rings at both ends
        for (int k = 0; k < around; ++k) {
            double angle = 2 * pi * k / around;  // 0 at the top, toward +x first
            double c = std::cos(angle);
            double h = c >= 0 ? topAt(f, s) : bottomAt(f, s);
            mesh.addPosition({f.halfWidth * profile(s) * std::sin(angle), h * c, bodyZ(f, s)});
        }
    }
    mesh.addPosition({0, 0, f.bodyEnd});
    for (const Vec3& p : mesh.positions) mesh.addTexCoord(sideProjection(f, p));
    auto at = [around](int r, int k) {
        int index = 1 + (r - 1) * around + (k % around);
        return Corner{index, index};
    };
    int tailPoint = static_cast<int>(mesh.positions.size()) - 1;
    for (int k = 0; k < around; ++k) {
        mesh.addFace({0, 0}, at(1, k), at(1, k + 1));
        for (int r = 1; r < rings; ++r) {
            mesh.addFace(at(r, k), at(r + 1, k + 1), at(r, k + 1));
            mesh.addFace(at(r, k), at(r + 1, k), at(r + 1, k + 1));
        }
        mesh.addFace(at(rings, k), {tailPoint, tailPoint}, at(rings, k + 1));
    }
    const int steps = 8;
    // Dorsal and anal fins: roots just inside the body, edges swept back.
    for (int side = 0; side < 2; ++side) {
        double start = side == 0 ? f.dorsalStart : f.analStart, end = side == 0 ? f.dorsalEnd : f.analEnd;
        double size = side == 0 ? f.dorsalHeight : f.analDepth, sign = side == 0 ? 1.0 : -1.0;
        std::vector<Vec3> root, edge;
        for (int i = 0; i <= steps; ++i) {
            double s = start + (end - start) * i / steps;
            double t = static_cast<double>(i) / steps;
            double body = side == 0 ? topAt(f, s) : bottomAt(f, s);
            double rise = size * std::pow(std::sin(pi * std::pow(t, 0.45)), 0.8);
            root.push_back({0, sign * body * 0.85, bodyZ(f, s)});
            edge.push_back({0, sign * (body * 0.85 + rise), bodyZ(f, s) + 0.35 * rise});
        }
        addMidFin(mesh, f, root, edge);
    }
    // Tail fin: from the tail root to a notched edge.
    {
        std::vector<Vec3> root, edge;
        double rootZ = f.bodyEnd - 0.06 * f.length;
        for (int i = 0; i <= steps; ++i) {
            double t = static_cast<double>(i) / steps * 2 - 1;  // -1 bottom .. 1 top
            root.push_back({0, t * 0.045 * f.length / 1.2, rootZ});
            double notch = f.tailFork * (1.0 - std::fabs(t));
            edge.push_back({0, t * f.tailSpread, tailZ(f) - notch - 0.03 * (1 - t * t)});
        }
        addMidFin(mesh, f, root, edge);
    }
    // Pectoral fins, one each side, angled back and down from behind the gills.
    for (int side = -1; side <= 1; side += 2) {
        double s = f.pectoralAt;
        double w = f.halfWidth * profile(s) * 0.9, z = bodyZ(f, s), y = -0.25 * bottomAt(f, s);
        double reach = 0.14 * f.length / 1.2;
        Vec3 r0{side * w, y, z}, r1{side * w, y - 0.02, z + 0.08 * f.length / 1.2};
        Vec3 t0{side * (w + reach * 0.7), y - 0.05, z + reach}, t1{side * (w + reach * 0.4), y - 0.09, z + reach * 1.2};
        Mesh fin;
        for (Vec3 p : {r0, r1, t1, t0}) {
            fin.addPosition(p);
            fin.addTexCoord(sideProjection(f, p));
        }
        fin.addFace({0, 0}, {1, 1}, {2, 2});
        fin.addFace({0, 0}, {2, 2}, {3, 3});
        fin.addBackFaces();
        mesh.append(fin);
    }
    return mesh;
}

// Bends the fish sideways for one keyframe: the tail and the rear of the body follow a curve
// whose sideways reach is swing times the full stroke.
Mesh bentFish(const Mesh& straight, const FishShape& f, double swing) {
    Mesh mesh = straight;
    auto reach = [&f, swing](double z) {
        double t = clamp01((z - (noseZ(f) + 0.35 * f.length)) / (0.65 * f.length));
        return swing * 0.2 * f.length * t * t;
    };
    for (auto& p : mesh.positions) {
        double dz = 0.01;
        double slope = (reach(p.z + dz) - reach(p.z - dz)) / (2 * dz);
        double angle = std::atan(slope);
        double x = reach(p.z) + p.x * std::cos(angle);
        double z = p.z - p.x * std::sin(angle);
        p.x = x;
        p.z = z;
    }
    return mesh;
}

double fishBodyShade(double q) {
    double shade = 0.55 + 0.45 * (0.5 + 0.5 * q);
    shade += 0.18 * std::exp(-std::pow((q - 0.45) / 0.18, 2.0));
    return shade * (1.0 - 0.3 * std::pow(std::fabs(q), 6.0));
}

Image fishSkin(const FishShape& f, const FishColours& colours, unsigned seed) {
    Image image(256, 128);
    double eyeS = 0.1, eyeQ = 0.32, eyeRadius = 0.028 * f.length / 1.2;
    for (int py = 0; py < image.height; ++py)
        for (int px = 0; px < image.width; ++px) {
            double z = noseZ(f) + (px + 0.5) / image.width * f.length;
            double y = imageBottom(f) + (py + 0.5) / image.height * (imageTop(f) - imageBottom(f));
            double s = bodyFraction(f, z);
            double top = topAt(f, s), bottom = bottomAt(f, s);
            Rgb colour;
            bool body = s > 0 && s < 1 && y <= top && y >= -bottom;
            // Fin colour where any fin lies, and on the body where the pectoral fin rests against it.
            double pectoralZ = bodyZ(f, f.pectoralAt);
            double pz = (z - pectoralZ) / (0.17 * f.length / 1.2), pyr = (y + 0.25 * bottom) / 0.1;
            bool pectoral = pz > 0 && pz < 1 && pyr < 0.3 - pz * 0.2 && pyr > -0.1 - pz * 0.9;
            if (!body || pectoral) {
                bool tail = z > f.bodyEnd - 0.08 * f.length;
                double rootZ = pectoral ? pectoralZ : tail ? f.bodyEnd - 0.06 * f.length : bodyZ(f, 0.3);
                double rootY = pectoral || tail ? 0.0 : (y > 0 ? -0.1 : 0.1);
                double rays = 0.5 + 0.5 * std::sin(std::atan2(y - rootY, z - rootZ) * 60.0);
                double distance = std::hypot(y - rootY, z - rootZ);
                double edge = smoothstep(0.1, 0.3, distance / f.length * 1.2);
                colour = mix(colours.fin, colours.finEdge, 0.6 * edge) * (0.82 + 0.18 * rays);
                if (pectoral) colour = colour * 0.85;
            } else {
                double q = y >= 0 ? y / std::max(top, 1e-6) : y / std::max(bottom, 1e-6);
                Rgb skin = q > 0.2 ? mix(colours.flank, colours.back, smoothstep(0.2, 0.85, q))
                                   : mix(colours.belly, colours.flank, smoothstep(-0.7, 0.2, q));
                if (colours.clownBands) {
                    for (double band : {0.2, 0.52, 0.9}) {
                        double d = std::fabs(s - band - 0.02 * q) / 0.055;
                        if (d < 1.0) skin = Rgb{0.97, 0.97, 0.95};
                        else if (d < 1.3) skin = Rgb{0.08, 0.05, 0.04};
                    }
                }
                // Scales: overlapping arcs that open toward the tail.
                double cellZ = 0.038 * f.length / 1.2, cellY = 0.03 * f.length / 1.2;
                double row = std::floor(y / cellY);
                double col = (z + (std::fmod(row, 2.0) != 0 ? cellZ / 2 : 0)) / cellZ;
                double fz = col - std::floor(col), fy = y / cellY - row;
                double arc = std::hypot(fz * cellZ * 1.2, (fy - 0.5) * cellY) / cellY;
                double scales = s > 0.24 ? 1.0 - 0.12 * smoothstep(0.5, 0.62, arc) * (1 - smoothstep(0.62, 0.75, arc)) : 1.0;
                double speckle = 1.0 + 0.05 * periodicFbm((px + 0.5) / 16.0, (py + 0.5) / 16.0, 16, 2, seed);
                colour = skin * (fishBodyShade(q) * scales * speckle);
                // Gill cover line and a lighter cheek in front of it.
                double gill = z - (bodyZ(f, 0.2) + 0.05 * f.length * q * q);
                if (std::fabs(q) < 0.85) {
                    if (std::fabs(gill) < 0.006 * f.length) colour = colour * 0.45;
                    else if (gill < 0 && gill > -0.03 * f.length) colour = colour * 1.08;
                }
                // Mouth.
                if (s < 0.05 && std::fabs(q + 0.15) < 0.06) colour = colour * 0.35;
                // Lateral line.
                if (s > 0.22 && std::fabs(q - 0.25 + 0.2 * s) < 0.025 && !colours.clownBands) colour = colour * 0.8;
                // Eye: ring, pupil, highlight.
                double ex = z - bodyZ(f, eyeS), ey = y - eyeQ * topAt(f, eyeS);
                double er = std::hypot(ex, ey) / eyeRadius;
                if (er < 1.0) {
                    colour = er < 0.62 ? Rgb{0.03, 0.03, 0.05} : Rgb{0.95, 0.85, 0.45};
                    if (er >= 0.88) colour = Rgb{0.1, 0.08, 0.05};
                    if (std::hypot(ex + 0.25 * eyeRadius, ey - 0.28 * eyeRadius) < 0.2 * eyeRadius)
                        colour = Rgb{1, 1, 1};
                }
            }
            image.at(px, py) = colour;
        }
    return image;
}

}  // namespace

void writeFishAssets(const std::string& dir) {
    Mesh player = fishMesh(playerShape);
    const int keyframes = 10;
    for (int i = 0; i < keyframes; ++i) {
        // One side at the first keyframe to the other at the last, easing at both ends.
        double swing = -std::cos(pi * i / (keyframes - 1));
        char path[64];
        std::snprintf(path, sizeof path, "/animation/fish%02d.obj", i + 1);
        writeObj(bentFish(player, playerShape, swing), dir + path, "Reefward player fish keyframe, skin fish.bmp");
    }
    writeBmp(fishSkin(playerShape, playerColours, 81), dir + "/fish.bmp");
    writeObj(fishMesh(cagedShape), dir + "/fishMainChar.obj", "Reefward caged fish, skin wavorin.bmp");
    writeBmp(fishSkin(cagedShape, cagedColours, 83), dir + "/wavorin.bmp");
}
