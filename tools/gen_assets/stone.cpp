// The stone: an irregular rock whose light, shadow and moss are baked into its own image.
#include <cmath>
#include <map>
#include <utility>

#include "generator.h"
#include "image_writer.h"
#include "mesh_builder.h"
#include "noise.h"

namespace {

// Builds a lumpy rock mesh, paints a square image for it and writes the two as stone.obj and
// stone.jpg. writeStone takes positions, faces and smooth normals from buildRock, gives each face
// its own patch of the image, then walks over the texels and asks rockColour for the colour at the
// matching surface point. The patches must be laid out before the texel pass, which reads them
// back to find where a texel lies on the rock. Because the shading depends on position and normal,
// a change of shape alters both output files.
constexpr int atlasSize = 512;

// normals[i] belongs to mesh.positions[i], so both lists must keep the same length and order.
struct Rock {
    Mesh mesh;                  // positions and faces; texture coordinates are added by the bake
    std::vector<Vec3> normals;  // smooth normal per position
};

// Icosahedron split twice, pushed in and out by noise, squashed and flattened underneath.
Rock buildRock() {
    const double t = (1.0 + std::sqrt(5.0)) / 2.0;
    std::vector<Vec3> points = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                                {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    std::vector<std::array<int, 3>> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                             {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                             {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                             {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (auto& p : points) p = normalized(p);
    for (int level = 0; level < 2; ++level) {
        std::map<std::pair<int, int>, int> middles;
        // Gives the index of the midpoint of edge a-b, creating it on first request. Neighbouring
        // faces share edges, so the key is sorted: (5, 11) and (11, 5) yield one point. Without
        // this, positions would be duplicated and the smooth normals would break along the edges.
        auto middle = [&](int a, int b) {
            auto key = std::make_pair(std::min(a, b), std::max(a, b));
            auto found = middles.find(key);
            if (found != middles.end()) return found->second;
            points.push_back(normalized((points[a] + points[b]) * 0.5));
            int index = static_cast<int>(points.size()) - 1;
            middles[key] = index;
            return index;
        };
        std::vector<std::array<int, 3>> split;
        for (const auto& f : faces) {
            int ab = middle(f[0], f[1]), bc = middle(f[1], f[2]), ca = middle(f[2], f[0]);
            // All four pieces keep the parent's winding, so their normals stay on the same side.
            // Two rounds turn 20 faces into 320.
            split.push_back({f[0], ab, ca});
            split.push_back({f[1], bc, ab});
            split.push_back({f[2], ca, bc});
            split.push_back({ab, bc, ca});
        }
        faces = split;
    }
    Rock rock;
    for (const Vec3& p : points) {
        double bumps = 1.0 + 0.22 * fbm3(p.x * 1.7 + 3, p.y * 1.7, p.z * 1.7, 3, 17);
        Vec3 q{p.x * 0.8 * bumps, p.y * 0.52 * bumps, p.z * 0.66 * bumps};
        // Flattening precedes the lift, so the test picks the lower half of the sphere. With bumps
        // at 1, the lowest point goes from -0.52 to -0.208 and then to -0.108.
        if (q.y < 0) q.y *= 0.4;  // a flatter underside that rests on the sand
        q.y += 0.1;
        rock.mesh.addPosition(q);
    }
    // Texture index 0 is a filler until writeStone assigns real coordinates.
    for (const auto& f : faces) rock.mesh.addFace({f[0], 0}, {f[1], 0}, {f[2], 0});
    rock.normals.assign(points.size(), Vec3{});
    for (const auto& f : rock.mesh.faces) {
        Vec3 n = faceNormal(rock.mesh, f);
        for (const auto& c : f) rock.normals[c.position] = rock.normals[c.position] + n;
    }
    for (auto& n : rock.normals) n = normalized(n);
    return rock;
}

Rgb rockColour(Vec3 p, Vec3 n) {
    double grain = fbm3(p.x * 6, p.y * 6, p.z * 6, 4, 23);
    double veins = std::fabs(fbm3(p.x * 2.5 + 7, p.y * 2.5, p.z * 2.5, 3, 29));
    Rgb rock = mix(Rgb{0.46, 0.43, 0.4}, Rgb{0.62, 0.58, 0.52}, 0.5 + 0.5 * grain);
    // Veins follow the zero crossings of the noise: at 0 the dark colour has weight 0.5, from 0.06
    // upward none.
    rock = mix(rock, Rgb{0.3, 0.28, 0.27}, 0.5 * (1.0 - smoothstep(0.0, 0.06, veins)));
    // Green-brown growth on the upper faces.
    double moss = smoothstep(0.35, 0.8, n.y) * smoothstep(-0.1, 0.35, fbm3(p.x * 3, p.y * 3, p.z * 3, 3, 31));
    rock = mix(rock, Rgb{0.28, 0.42, 0.22}, 0.75 * moss);
    // Darkens the rock near the ground: the factor is 0.55 at height 0 and below, rising to 1 at
    // 0.45.
    double occlusion = 0.55 + 0.45 * smoothstep(0.0, 0.45, p.y);
    return rock * (bakedShade(n) * occlusion * 1.25);
}

}  // namespace

void writeStone(const std::string& dir) {
    Rock rock = buildRock();
    Mesh& mesh = rock.mesh;
    Image image(atlasSize, atlasSize);
    // Two triangles share each square cell of the image, one in each half, a gap between them.
    int faceCount = static_cast<int>(mesh.faces.size());
    // For 320 faces this is ceil(sqrt(160.5)) = 13 cells a side, about 39.4 texels each; 160 of
    // the 169 cells are used.
    int cells = static_cast<int>(std::ceil(std::sqrt((faceCount + 1) / 2.0)));
    double cell = static_cast<double>(atlasSize) / cells;
    const double pad = 2.0, gap = 2.0;
    mesh.texCoords.clear();
    for (int f = 0; f < faceCount; ++f) {
        int cellIndex = f / 2;
        double x0 = (cellIndex % cells) * cell, y0 = (cellIndex / cells) * cell;
        Vec2 tri[3];
        if (f % 2 == 0) {
            // The long side of this triangle lies on lx + ly = cell - 2 and that of its partner on
            // cell + 2, leaving the strip between them for the bake to fill from both sides.
            tri[0] = {x0 + pad, y0 + pad};
            tri[1] = {x0 + cell - pad - gap, y0 + pad};
            tri[2] = {x0 + pad, y0 + cell - pad - gap};
        } else {
            tri[0] = {x0 + cell - pad, y0 + cell - pad};
            tri[1] = {x0 + pad + gap, y0 + cell - pad};
            tri[2] = {x0 + cell - pad, y0 + pad + gap};
        }
        for (int k = 0; k < 3; ++k) mesh.faces[f][k].texCoord = mesh.addTexCoord({tri[k].u / atlasSize, tri[k].v / atlasSize});
    }
    // Bake: every texel of a cell takes the point of its triangle that it maps to (clamped onto
    // the triangle just outside it, so filtering never reaches a neighbour's colours).
    for (int y = 0; y < atlasSize; ++y)
        for (int x = 0; x < atlasSize; ++x) {
            int cx = static_cast<int>(x / cell), cy = static_cast<int>(y / cell);
            double lx = x + 0.5 - cx * cell, ly = y + 0.5 - cy * cell;
            int f = 2 * (cy * cells + cx) + (lx + ly > cell ? 1 : 0);
            // Cells past the last face would index beyond the list, so their texels repeat the
            // final face; no texture coordinate points there.
            if (f >= faceCount) f = faceCount - 1;
            const auto& face = mesh.faces[f];
            Vec2 a = mesh.texCoords[face[0].texCoord], b = mesh.texCoords[face[1].texCoord],
                 c = mesh.texCoords[face[2].texCoord];
            double px = (x + 0.5) / atlasSize, py = (y + 0.5) / atlasSize;
            double det = (b.u - a.u) * (c.v - a.v) - (c.u - a.u) * (b.v - a.v);
            double wb = ((px - a.u) * (c.v - a.v) - (c.u - a.u) * (py - a.v)) / det;
            double wc = ((b.u - a.u) * (py - a.v) - (px - a.u) * (b.v - a.v)) / det;
            double wa = 1.0 - wb - wc;
            wa = std::max(0.0, wa);
            wb = std::max(0.0, wb);
            wc = std::max(0.0, wc);
            // The weights added up to 1 before negatives were raised to 0, so the sum is at least
            // 1 and the division is defined. For example -0.2, 0.7, 0.5 becomes 0, 0.583, 0.417.
            double sum = wa + wb + wc;
            wa /= sum;
            wb /= sum;
            wc /= sum;
            Vec3 p = mesh.positions[face[0].position] * wa + mesh.positions[face[1].position] * wb +
                     mesh.positions[face[2].position] * wc;
            Vec3 n = normalized(rock.normals[face[0].position] * wa + rock.normals[face[1].position] * wb +
                                rock.normals[face[2].position] * wc);
            image.at(x, y) = rockColour(p, n);
        }
    writeObj(mesh, dir + "/stone.obj", "Reefward stone, about 1.5 across, with its shading baked into stone.jpg");
    writeJpeg(image, dir + "/stone.jpg", 90);
}
