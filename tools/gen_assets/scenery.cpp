// Scenery meshes: cage, picture frame, volcano, grass tuft, bubble sphere and trapdoor.
#include <cmath>

#include "generator.h"
#include "noise.h"
#include "wood.h"

namespace {

constexpr double pi = 3.14159265358979;

// Drawn at (11, -3, 4): posts and rails around the caged fish at (9, -2.5, 4), open at the top,
// ending just under the trapdoor's underside at world y -1.5.
Mesh cageMesh() {
    Mesh mesh;
    Random random(11);
    const double minX = -5.2, maxX = 2.2, minZ = -3.2, maxZ = 3.2;
    const int postsAlongX = 6, postsAlongZ = 5;
    const double bottom = -0.3, top = 1.44;
    std::vector<Vec3> ring;  // posts in order around the cage
    for (int i = 0; i < postsAlongX; ++i) ring.push_back({minX + (maxX - minX) * i / (postsAlongX - 1), 0, minZ});
    for (int i = 1; i < postsAlongZ; ++i) ring.push_back({maxX, 0, minZ + (maxZ - minZ) * i / (postsAlongZ - 1)});
    for (int i = postsAlongX - 2; i >= 0; --i) ring.push_back({minX + (maxX - minX) * i / (postsAlongX - 1), 0, maxZ});
    for (int i = postsAlongZ - 2; i >= 1; --i) ring.push_back({minX, 0, minZ + (maxZ - minZ) * i / (postsAlongZ - 1)});
    for (const Vec3& p : ring)
        addWoodBox(mesh, {p.x, (bottom + top) / 2, p.z}, {0.09, (top - bottom) / 2, 0.09}, 1, 0.7,
                   random.uniform());
    for (size_t i = 0; i < ring.size(); ++i) {
        Vec3 a = ring[i], b = ring[(i + 1) % ring.size()];
        for (int k = 1; k <= 2; ++k) {
            Vec3 bar = a + (b - a) * (k / 3.0);
            addWoodBox(mesh, {bar.x, (bottom + 1.38) / 2, bar.z}, {0.035, (1.38 - bottom) / 2, 0.035}, 1, 0.7,
                       random.uniform());
        }
    }
    const double railHeights[] = {0.08, 0.75, 1.38};
    for (double h : railHeights) {
        addWoodBox(mesh, {(minX + maxX) / 2, h, minZ}, {(maxX - minX) / 2 + 0.05, 0.06, 0.05}, 0, 0.7,
                   random.uniform());
        addWoodBox(mesh, {(minX + maxX) / 2, h, maxZ}, {(maxX - minX) / 2 + 0.05, 0.06, 0.05}, 0, 0.7,
                   random.uniform());
        addWoodBox(mesh, {minX, h, 0}, {0.05, 0.06, (maxZ - minZ) / 2 + 0.05}, 2, 0.7, random.uniform());
        addWoodBox(mesh, {maxX, h, 0}, {0.05, 0.06, (maxZ - minZ) / 2 + 0.05}, 2, 0.7, random.uniform());
    }
    return mesh;
}

// Drawn at (0, -3, 0) around the mirror (2.6 x 1.34 at y -3.1): a bevelled moulding swept
// around the mirror's rectangle, with a small lip over the mirror's edge.
Mesh pictureFrameMesh() {
    struct ProfilePoint {
        double out, up;
    };
    // Counter-clockwise seen along the sweep; (out, up) relative to the mirror's edge.
    const ProfilePoint profile[] = {{0.0, -0.45}, {0.0, -0.03},  {-0.05, -0.03}, {-0.05, 0.02},
                                    {0.07, 0.1},  {0.2, 0.1},    {0.3, 0.04},    {0.3, -0.45}};
    const int profileCount = sizeof profile / sizeof profile[0];
    const double halfX = 1.3, halfZ = 0.67;
    // Rectangle corners and outward directions of the four sides, going round.
    const double cornerSigns[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const Vec3 sideOutward[4] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
    Mesh mesh;
    auto cornerPoint = [&](int corner, ProfilePoint p) {
        return Vec3{cornerSigns[corner][0] * (halfX + p.out), p.up, cornerSigns[corner][1] * (halfZ + p.out)};
    };
    for (int side = 0; side < 4; ++side) {
        int c0 = side, c1 = (side + 1) % 4;
        for (int i = 0; i < profileCount; ++i) {
            ProfilePoint p = profile[i], q = profile[(i + 1) % profileCount];
            double dOut = q.out - p.out, dUp = q.up - p.up;
            Vec3 normal = normalized(sideOutward[side] * (-dUp) + Vec3{0, 1, 0} * dOut);
            int band = woodBandFor(normal);
            Vec3 a = cornerPoint(c0, p), b = cornerPoint(c1, p), c = cornerPoint(c1, q), d = cornerPoint(c0, q);
            double offset = 0.3 * side;
            double sideLength = length(b - a);
            Vec2 ta{offset, woodBandV(band, 0)}, tb{offset + 0.6 * sideLength, woodBandV(band, 0)};
            Vec2 tc{offset + 0.6 * sideLength, woodBandV(band, 1)}, td{offset, woodBandV(band, 1)};
            mesh.addTriangle(a, b, c, ta, tb, tc, normal);
            mesh.addTriangle(a, c, d, ta, tc, td, normal);
        }
    }
    return mesh;
}

// A small volcano on its own ground (origin at the foot), within radius 1.3; the crater floor
// lies 0.4 above the origin, where the emitters stand. Closed underneath.
Mesh volcanoMesh() {
    struct ProfilePoint {
        double radius, height;
    };
    const ProfilePoint profile[] = {{1.28, -0.15}, {1.15, 0.08}, {0.92, 0.34}, {0.72, 0.62}, {0.56, 0.92},
                                    {0.46, 1.14},  {0.4, 1.2},  {0.33, 1.08}, {0.26, 0.78}, {0.2, 0.46},
                                    {0.1, 0.4}};
    const int rings = sizeof profile / sizeof profile[0];
    const int segments = 24;
    Mesh mesh;
    // Positions: ring by ring, then the crater centre and the bottom centre.
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            double angle = 2 * pi * s / segments;
            double wobble = 1.0 + 0.07 * periodicNoise(s * 4.0 / segments, r * 0.35, 4, 41) *
                                       (r < rings - 2 ? 1.0 : 0.3);
            double radius = std::min(1.28, profile[r].radius * wobble);
            double height = profile[r].height + (r > 0 && r < 7 ? 0.06 * periodicNoise(s * 3.0 / segments, 2.5, 3, 43) : 0);
            mesh.addPosition({radius * std::cos(angle), height, radius * std::sin(angle)});
        }
    int crater = mesh.addPosition({0, 0.4, 0});
    int base = mesh.addPosition({0, -0.15, 0});
    // Sand mapping: once around the cone spans exactly one image width, so the seam matches; the
    // ripples, squeezed around, run down the flanks like gullies.
    double slope[rings];
    slope[0] = 0;
    for (int r = 1; r < rings; ++r)
        slope[r] = slope[r - 1] + std::hypot(profile[r].radius - profile[r - 1].radius,
                                             profile[r].height - profile[r - 1].height);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s <= segments; ++s) mesh.addTexCoord({static_cast<double>(s) / segments, 0.06 * slope[r]});
    int craterTex = mesh.addTexCoord({0.5, 0.06 * (slope[rings - 1] + 0.1)});
    int baseTex = mesh.addTexCoord({0.5, -0.04});
    auto corner = [segments](int r, int s) {
        return Corner{r * segments + s % segments, r * (segments + 1) + s};
    };
    for (int r = 0; r + 1 < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // Rings go up and inward; the angle grows counter-clockwise seen from above.
            mesh.addFace(corner(r, s), corner(r + 1, s), corner(r, s + 1));
            mesh.addFace(corner(r, s + 1), corner(r + 1, s), corner(r + 1, s + 1));
        }
    for (int s = 0; s < segments; ++s) {
        mesh.addFace(corner(rings - 1, s), Corner{crater, craterTex}, corner(rings - 1, s + 1));
        mesh.addFace(corner(0, s + 1), Corner{base, baseTex}, corner(0, s));
    }
    return mesh;
}

// A tuft of curved blades about one unit tall, each seen from both sides; the back of a blade
// takes the shaded half of the grass image.
Mesh grassMesh() {
    Mesh mesh;
    Random random(5);
    const int blades = 16, sections = 4;
    for (int b = 0; b < blades; ++b) {
        double angle = 2 * pi * (b + random.uniform() * 0.6) / blades;
        double spot = 0.22 * std::sqrt(random.uniform());
        Vec3 root{spot * std::cos(angle), -0.05, spot * std::sin(angle)};
        double height = random.range(0.65, 1.1);
        double lean = random.range(0.15, 0.45);
        double halfWidth = random.range(0.03, 0.05);
        Vec3 outward{std::cos(angle + random.range(-0.5, 0.5)), 0, std::sin(angle + random.range(-0.5, 0.5))};
        outward = normalized(outward);
        Vec3 side = normalized(cross(outward, {0, 1, 0}));
        int front = static_cast<int>(mesh.positions.size());
        for (int k = 0; k <= sections; ++k) {
            double t = static_cast<double>(k) / sections;
            Vec3 centre = root + Vec3{0, height * t, 0} + outward * (lean * t * t);
            double w = halfWidth * (1.0 - t * 0.95);
            mesh.addPosition(centre - side * w);
            mesh.addPosition(centre + side * w);
        }
        int texBase = static_cast<int>(mesh.texCoords.size());
        for (int half = 0; half < 2; ++half)
            for (int k = 0; k <= sections; ++k) {
                double v = 0.02 + 0.96 * k / sections;
                mesh.addTexCoord({half * 0.5 + 0.05, v});
                mesh.addTexCoord({half * 0.5 + 0.45, v});
            }
        for (int k = 0; k < sections; ++k) {
            int p0 = front + 2 * k;
            int t0 = texBase + 2 * k, t1 = texBase + 2 * (sections + 1) + 2 * k;
            // The side facing the tuft's centre is in the shade; the outer side is lit.
            mesh.addFace({p0, t1}, {p0 + 1, t1 + 1}, {p0 + 3, t1 + 3});
            mesh.addFace({p0, t1}, {p0 + 3, t1 + 3}, {p0 + 2, t1 + 2});
            mesh.addFace({p0, t0}, {p0 + 3, t0 + 3}, {p0 + 1, t0 + 1});
            mesh.addFace({p0, t0}, {p0 + 2, t0 + 2}, {p0 + 3, t0 + 3});
        }
    }
    return mesh;
}

// Radius 0.5, latitude-longitude texture mapping.
Mesh sphereMesh() {
    const int slices = 16, stacks = 12;
    Mesh mesh;
    for (int i = 0; i <= stacks; ++i) {
        double polar = pi * i / stacks;
        for (int j = 0; j <= slices; ++j) {
            double azimuth = 2 * pi * j / slices;
            mesh.addPosition({0.5 * std::sin(polar) * std::cos(azimuth), 0.5 * std::cos(polar),
                              -0.5 * std::sin(polar) * std::sin(azimuth)});
            mesh.addTexCoord({static_cast<double>(j) / slices, 1.0 - static_cast<double>(i) / stacks});
        }
    }
    auto corner = [slices](int i, int j) {
        int index = i * (slices + 1) + j;
        return Corner{index, index};
    };
    for (int i = 0; i < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            if (i > 0) mesh.addFace(corner(i, j), corner(i + 1, j), corner(i, j + 1));
            if (i + 1 < stacks) mesh.addFace(corner(i, j + 1), corner(i + 1, j), corner(i + 1, j + 1));
        }
    return mesh;
}

// The trapdoor slab, 8 along x, 7 deep, 1 thick, hinged on y = 0, z = 0. The opening rewrites
// the first six positions (the far edge and the lower hinge edge), so they come first and in
// this order; the two upper hinge corners follow and never move.
Mesh trapdoorMesh() {
    Mesh mesh;
    const Vec3 corners[8] = {{0, -1, -7}, {8, -1, -7}, {0, 0, -7}, {8, 0, -7},
                             {0, -1, 0},  {8, -1, 0},  {0, 0, 0},  {8, 0, 0}};
    for (const Vec3& c : corners) {
        mesh.addPosition(c);
        mesh.addTexCoord({c.x / 8.0 + c.y * 0.1, -c.z / 7.0 - c.y * 0.1});
    }
    // 1-based corner numbers of the six sides, each quad counter-clockwise seen from outside.
    const int quads[6][4] = {{3, 7, 8, 4}, {1, 2, 6, 5}, {1, 3, 4, 2}, {5, 6, 8, 7}, {1, 5, 7, 3}, {2, 4, 8, 6}};
    for (const auto& q : quads) {
        Corner c[4];
        for (int k = 0; k < 4; ++k) c[k] = {q[k] - 1, q[k] - 1};
        mesh.addFace(c[0], c[1], c[2]);
        mesh.addFace(c[0], c[2], c[3]);
    }
    return mesh;
}

}  // namespace

void writeSceneryMeshes(const std::string& dir) {
    writeObj(cageMesh(), dir + "/cage.obj", "Reefward wooden cage, drawn at (11, -3, 4) with wood.jpg");
    writeObj(pictureFrameMesh(), dir + "/picframe.obj", "Reefward mirror frame, drawn at (0, -3, 0) with wood2.jpg");
    writeObj(volcanoMesh(), dir + "/vulcan.obj", "Reefward volcano, drawn with terrain.jpg");
    writeObj(grassMesh(), dir + "/grass.obj", "Reefward grass tuft, drawn with grass.jpg");
    writeObj(sphereMesh(), dir + "/sphere.obj", "Reefward bubble sphere, radius 0.5");
    writeObj(trapdoorMesh(), dir + "/falltuer.obj", "Reefward trapdoor slab; the first six positions are rewritten while it opens");
}
