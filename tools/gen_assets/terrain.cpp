// The sea floor: gentle dunes in a shallow basin, levelled where the scenery stands.
#include <algorithm>
#include <cmath>
#include <vector>

#include "generator.h"
#include "image_writer.h"
#include "mesh_builder.h"

namespace {

// The terrain is drawn at (3, -3.5, 0): a scenery placement at world (x, y, z) stands on mesh
// height y + 3.5 at mesh position (x - 3, z).
constexpr double placementOffsetX = 3.0;
constexpr double placementOffsetY = 3.5;

struct GroundSpot {
    double worldX, worldY, worldZ;
    double flatRadius;
};

// Stones, cans, volcanoes and grass tufts, each needing level ground at its height.
const GroundSpot groundSpots[] = {
    {2.5, -3.35, 5, 0.9},   {-12, -3.35, -2, 0.9}, {9, -3.9, 14, 0.9},  {14, -4.15, 12, 0.9},
    {7, -3.3, -7, 0.5},     {16, -3.9, 15, 0.5},   {-2, -3.4, -15, 1.4}, {22, -3.4, 15, 1.4},
    {1, -3, -5, 0.6},       {-6, -3, 5, 0.6},      {16, -3.5, -14, 0.6}, {-16, -3, 15, 0.6},
    {11, -4, 27, 0.6},
};

// The mirror's rectangle in world x and z; the floor beneath it sinks below the mirror plane.
constexpr double mirrorHalfX = 1.3, mirrorHalfZ = 0.67;
constexpr double mirrorFloorHeight = 0.1;   // world -3.4, well under the mirror at -3.1
constexpr double frameGroundHeight = 0.45;  // where the picture frame lies

// The cage stands on world y -3 under the trapdoor (x 5.5..13.5, z 0.5..7.5).
constexpr double cageMinX = 5.2 - placementOffsetX, cageMaxX = 13.8 - placementOffsetX;
constexpr double cageMinZ = 0.3, cageMaxZ = 7.7;
constexpr double cageGroundHeight = 0.47;

double rectangleDistance(double x, double z, double minX, double maxX, double minZ, double maxZ) {
    double dx = std::max({minX - x, 0.0, x - maxX});
    double dz = std::max({minZ - z, 0.0, z - maxZ});
    return std::sqrt(dx * dx + dz * dz);
}

double dunes(double x, double z) {
    double h = 0.2;
    h += 0.22 * std::sin(0.23 * x + 0.9 * std::sin(0.11 * z));
    h += 0.18 * std::sin(0.17 * z - 0.4 + 0.7 * std::sin(0.13 * x));
    h += 0.08 * std::sin(0.52 * x + 0.31 * z) * std::cos(0.41 * z - 0.2 * x);
    // The floor rises gently toward the far edges, so the fog closes over a basin.
    double r = std::sqrt(x * x + z * z);
    h += 0.0009 * std::pow(std::max(0.0, r - 28.0), 2.0) * (1.0 + 0.3 * std::sin(0.07 * x + 0.05 * z));
    return h;
}

double levelTo(double height, double target, double distance, double flatRadius, double blendWidth) {
    double w = 1.0 - smoothstep(flatRadius, flatRadius + blendWidth, distance);
    return height + (target - height) * w;
}

double terrainHeight(double x, double z) {
    double h = dunes(x, z);
    double mirrorX = -placementOffsetX;
    double frameDistance = rectangleDistance(x, z, mirrorX - mirrorHalfX, mirrorX + mirrorHalfX, -mirrorHalfZ,
                                             mirrorHalfZ);
    h = levelTo(h, frameGroundHeight, frameDistance, 1.5, 3.0);
    h = levelTo(h, cageGroundHeight, rectangleDistance(x, z, cageMinX, cageMaxX, cageMinZ, cageMaxZ), 0.0, 3.0);
    for (const auto& spot : groundSpots) {
        double dx = x - (spot.worldX - placementOffsetX), dz = z - spot.worldZ;
        h = levelTo(h, spot.worldY + placementOffsetY, std::sqrt(dx * dx + dz * dz), spot.flatRadius, 3.0);
    }
    // Grid lines run along the mirror's edges, so a flat floor up to the edge keeps every
    // triangle inside the rectangle at the floor height.
    if (frameDistance <= 1e-6) return mirrorFloorHeight;
    return levelTo(h, mirrorFloorHeight, frameDistance, 0.0, 0.7);
}

// Grid coordinates: 1.5 apart near the scenery, widening toward the edges, with extra lines
// at the given positions (lines too close to an extra one are dropped).
std::vector<double> gridLines(const std::vector<double>& extra) {
    std::vector<double> lines;
    const int fineLines = 20;
    double step = 1.5, edge = fineLines * step;
    for (int i = -fineLines; i <= fineLines; ++i) lines.push_back(i * step);
    while (edge < 90) {
        step *= 1.4;
        edge += step;
        lines.push_back(edge);
        lines.push_back(-edge);
    }
    std::vector<double> kept;
    for (double line : lines) {
        bool nearExtra = false;
        for (double e : extra) nearExtra = nearExtra || std::fabs(line - e) < 0.5;
        if (!nearExtra) kept.push_back(line);
    }
    kept.insert(kept.end(), extra.begin(), extra.end());
    std::sort(kept.begin(), kept.end());
    return kept;
}

}  // namespace

void writeTerrain(const std::string& dir) {
    double mirrorX = -placementOffsetX;
    std::vector<double> xs = gridLines({mirrorX - mirrorHalfX, mirrorX + mirrorHalfX});
    std::vector<double> zs = gridLines({-mirrorHalfZ, mirrorHalfZ});
    Mesh mesh;
    for (double z : zs)
        for (double x : xs) {
            double y = terrainHeight(x, z);
            mesh.addPosition({x, y, z});
            // The same mapping the game's object-linear generation uses: one image per 40 units.
            mesh.addTexCoord({0.025 * x + 0.015 * y, 0.015 * y + 0.025 * z});
        }
    int columns = static_cast<int>(xs.size());
    auto corner = [columns](int i, int j) {
        int index = j * columns + i;
        return Corner{index, index};
    };
    for (int j = 0; j + 1 < static_cast<int>(zs.size()); ++j)
        for (int i = 0; i + 1 < columns; ++i) {
            mesh.addFace(corner(i, j), corner(i, j + 1), corner(i + 1, j));
            mesh.addFace(corner(i + 1, j), corner(i, j + 1), corner(i + 1, j + 1));
        }
    writeObj(mesh, dir + "/terrain.obj", "Reefward sea floor, drawn at (3, -3.5, 0)");
}
