// Spheres hidden behind nearer ones: the rule against rays cast through the drawn polyhedra.
#include "game/pyramid.h"
#include "render/drawing_state.h"
#include "render/geometry.h"
#include "render/occlusion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {
constexpr int screenWidth = 1280;
constexpr int screenHeight = 720;
constexpr float bubbleRadius = 0.5f;

struct Vec {
    double x, y, z;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec unit(Vec a)
{
    const double length = std::sqrt(dot(a, a));
    return {a.x / length, a.y / length, a.z / length};
}

// The frame driver's projection: 60 degrees high, near 1, far 100, at the screen's aspect.
void perspective(float m[16])
{
    const double f = 1.0 / std::tan(30.0 * 3.14159265358979 / 180.0);
    const double n = 1.0, far = 100.0, aspect = double(screenWidth) / screenHeight;
    std::fill(m, m + 16, 0.0f);
    m[0] = static_cast<float>(f / aspect);
    m[5] = static_cast<float>(f);
    m[10] = static_cast<float>((far + n) / (n - far));
    m[11] = -1.0f;
    m[14] = static_cast<float>(2 * far * n / (n - far));
}

// A camera as gluLookAt places it, kept as its axes for casting rays.
struct Camera {
    Vec eye, side, up, back;
};

Camera lookAt(Vec eye, Vec target, Vec upHint = {0, 1, 0})
{
    const Vec forward = unit(target - eye);
    const Vec side = unit(cross(forward, upHint));
    return {eye, side, cross(side, forward), {-forward.x, -forward.y, -forward.z}};
}

OcclusionView viewOf(const Camera& camera)
{
    OcclusionView view{};
    perspective(view.projection);
    const Vec axes[3] = {camera.side, camera.up, camera.back};
    for (int row = 0; row < 3; ++row) {
        const Vec& axis = axes[row];
        view.modelview[row] = static_cast<float>(axis.x);
        view.modelview[4 + row] = static_cast<float>(axis.y);
        view.modelview[8 + row] = static_cast<float>(axis.z);
        view.modelview[12 + row] = static_cast<float>(-dot(axis, camera.eye));
    }
    view.modelview[15] = 1.0f;
    view.viewport[2] = screenWidth;
    view.viewport[3] = screenHeight;
    return view;
}

// The faces of the bubble's polyhedron as planes n·x <= d about its centre, n outward.
struct Plane {
    Vec normal;
    double distance;
};

std::vector<Plane> facePlanes(const QuadricSphere& sphere)
{
    std::vector<Plane> planes;
    const auto vertex = [&](int i) {
        return Vec{sphere.positions[3 * i], sphere.positions[3 * i + 1], sphere.positions[3 * i + 2]};
    };
    const auto add = [&](int i, int j, int k) {
        const Vec a = vertex(i);
        Vec n = cross(vertex(j) - a, vertex(k) - a);
        if (dot(n, n) == 0.0) return;
        n = unit(n);
        if (dot(n, a) < 0) n = {-n.x, -n.y, -n.z};
        planes.push_back({n, dot(n, a)});
    };
    for (const SpherePiece& piece : sphere.pieces) {
        if (piece.kind == SpherePiece::fan) {
            for (int k = 1; k + 1 < piece.count; ++k) add(piece.first, piece.first + k, piece.first + k + 1);
        } else {
            for (int k = 0; k + 3 < piece.count; k += 2) add(piece.first + k, piece.first + k + 1, piece.first + k + 3);
        }
    }
    return planes;
}

// Casts rays through the drawn polyhedra, as the picture would show them.
struct Scene {
    Camera camera;
    std::vector<Vec> centres;
    std::vector<Plane> planes = facePlanes(quadricSphere(bubbleRadius, 10, 10));
    double inscribed = inscribedRadius(quadricSphere(bubbleRadius, 10, 10));
    std::vector<std::array<double, 2>> sampleOffsets = {{0.5, 0.5}};

    // The distance along the view (the ray's direction has a unit view component) at which the ray
    // enters the polyhedron about centre, or infinity.
    double entry(Vec centre, Vec direction) const
    {
        const Vec origin = camera.eye - centre;
        double enter = 0.0, leave = std::numeric_limits<double>::infinity();
        for (const Plane& plane : planes) {
            const double towards = dot(plane.normal, direction);
            const double gap = plane.distance - dot(plane.normal, origin);
            if (towards == 0.0) {
                if (gap < 0.0) return std::numeric_limits<double>::infinity();
            } else if (towards < 0.0) {
                enter = std::max(enter, gap / towards);
            } else {
                leave = std::min(leave, gap / towards);
            }
        }
        return enter < leave ? enter : std::numeric_limits<double>::infinity();
    }

    // Where the ray enters the ball of this radius about centre, or infinity. The polyhedron lies
    // between its inscribed ball and the ball of its vertices, so these bound its entry.
    double ballEntry(Vec centre, Vec direction, double radius) const
    {
        const Vec origin = camera.eye - centre;
        const double a = dot(direction, direction), b = dot(direction, origin);
        const double disc = b * b - a * (dot(origin, origin) - radius * radius);
        if (disc <= 0.0) return std::numeric_limits<double>::infinity();
        return (-b - std::sqrt(disc)) / a;
    }

    // Whether sphere i is the nearest drawn along this ray.
    bool showsAlong(std::size_t i, const std::vector<std::size_t>& others, Vec direction) const
    {
        const double ownOuter = ballEntry(centres[i], direction, bubbleRadius);
        if (ownOuter == std::numeric_limits<double>::infinity()) return false;
        for (std::size_t j : others)
            if (ballEntry(centres[j], direction, inscribed) < ownOuter) return false;
        const double own = entry(centres[i], direction);
        if (own == std::numeric_limits<double>::infinity()) return false;
        for (std::size_t j : others)
            if (ballEntry(centres[j], direction, bubbleRadius) < own && entry(centres[j], direction) < own) return false;
        return true;
    }

    // The ray through the window point (x, y), in pixels from the lower left.
    Vec ray(double x, double y) const
    {
        const double tangent = std::tan(30.0 * 3.14159265358979 / 180.0);
        const double u = (2.0 * x / screenWidth - 1.0) * tangent * screenWidth / screenHeight;
        const double v = (2.0 * y / screenHeight - 1.0) * tangent;
        const Camera& c = camera;
        return {u * c.side.x + v * c.up.x - c.back.x, u * c.side.y + v * c.up.y - c.back.y,
                u * c.side.z + v * c.up.z - c.back.z};
    }

    // Where sphere i shows at a pixel centre, or some sample of the pixel, nearest of all.
    std::vector<std::pair<int, int>> shownAt(std::size_t i) const
    {
        std::vector<std::pair<int, int>> shown;
        const Vec centre = centres[i];
        const Vec relative = centre - camera.eye;
        const double depth = -dot(relative, camera.back);
        if (depth <= 1.0 + bubbleRadius) return shown;  // crosses the near plane: not tested here
        const double pixelsPerUnit = screenHeight / (2.0 * std::tan(30.0 * 3.14159265358979 / 180.0));
        const double tx = dot(relative, camera.side) / depth, ty = dot(relative, camera.up) / depth;
        // Off the axis the outline stretches, by up to one plus the squared tangent.
        const double reach = pixelsPerUnit * 1.2 * bubbleRadius / (depth - bubbleRadius) * (1.0 + tx * tx + ty * ty);
        const double cx = screenWidth * 0.5 + pixelsPerUnit * tx;
        const double cy = screenHeight * 0.5 + pixelsPerUnit * ty;
        // Neighbours whose bounds can meet a ray through this one's.
        std::vector<std::size_t> near;
        for (std::size_t j = 0; j < centres.size(); ++j) {
            const Vec other = centres[j] - camera.eye;
            const double otherDepth = -dot(other, camera.back);
            if (j == i || otherDepth <= 0.0) continue;
            const double ox = dot(other, camera.side) / otherDepth - dot(relative, camera.side) / depth;
            const double oy = dot(other, camera.up) / otherDepth - dot(relative, camera.up) / depth;
            if (std::sqrt(ox * ox + oy * oy) * pixelsPerUnit < 4.0 * reach + 4.0) near.push_back(j);
        }
        // Pixel centres and, where given, the corners of a multisample pattern.
        for (int y = int(cy - reach) - 1; y <= int(cy + reach) + 1; ++y) {
            for (int x = int(cx - reach) - 1; x <= int(cx + reach) + 1; ++x) {
                if (x < 0 || y < 0 || x >= screenWidth || y >= screenHeight) continue;
                for (const auto& offset : sampleOffsets) {
                    if (showsAlong(i, near, ray(x + offset[0], y + offset[1]))) {
                        shown.push_back({x, y});
                        break;
                    }
                }
            }
        }
        return shown;
    }

    std::vector<bool> hidden() const
    {
        std::vector<float> flat;
        for (const Vec& c : centres) flat.insert(flat.end(), {float(c.x), float(c.y), float(c.z)});
        std::vector<bool> result;
        const QuadricSphere sphere = quadricSphere(bubbleRadius, 10, 10);
        findHiddenSpheres(viewOf(camera), flat, sphere, result);
        return result;
    }
};

// Every sphere the rule hides shows nowhere, pixel centres and sample points alike.
void expectHiddenShowNowhere(const Scene& scene, const std::vector<bool>& hidden)
{
    for (std::size_t i = 0; i < hidden.size(); ++i) {
        if (!hidden[i]) continue;
        const auto shown = scene.shownAt(i);
        EXPECT_TRUE(shown.empty()) << "sphere " << i << " is hidden but shows at " << shown.front().first << ", "
                                   << shown.front().second;
    }
}

std::vector<Vec> pyramidCentres(const Pyramid& pyramid)
{
    std::vector<Vec> centres;
    for (const Wavorin::PyramidBubble& bubble : pyramid.bubbles)
        if (bubble.colour > 0) centres.push_back({bubble.x + pyramidSceneX, bubble.y, bubble.z});
    return centres;
}

int countOf(const std::vector<bool>& flags) { return static_cast<int>(std::count(flags.begin(), flags.end(), true)); }

TEST(Occlusion, TheInscribedBallLiesInsideEveryFaceAndCloseToThem)
{
    const QuadricSphere sphere = quadricSphere(bubbleRadius, 10, 10);
    const float inscribed = inscribedRadius(sphere);
    // Ten slices: the faces' midpoints are about cos 18 degrees times cos 9 degrees of the radius out.
    EXPECT_GT(inscribed, 0.9f * bubbleRadius);
    EXPECT_LT(inscribed, 0.96f * bubbleRadius);
    for (const Plane& plane : facePlanes(sphere)) EXPECT_GE(plane.distance, inscribed * (1.0 - 1e-6));
    EXPECT_EQ(inscribedRadius(quadricSphere(0.0f, 10, 10)), 0.0f);
}

struct WallCase {
    std::string name;
    Vec behind;     // the sphere in question
    Vec front[25];  // the spheres between it and the eye
    int fronts;
    bool hidden;    // what the rule says
    bool shows;     // whether it truly shows somewhere
};

// A 5x5 wall of touching spheres at z = -6, or the four of it around the middle gap.
WallCase withWall(WallCase test, bool gapOnly)
{
    for (int row = -2; row <= 2; ++row)
        for (int column = -2; column <= 2; ++column)
            if (!gapOnly || ((row == 0 || row == 1) && (column == 0 || column == 1)))
                test.front[test.fronts++] = {double(column), double(row), -6.0};
    return test;
}

TEST(Occlusion, CoveredUncoveredTouchingAndThroughAGap)
{
    const WallCase cases[] = {
        withWall({"well behind the middle of a wall", {0, 0, -9}, {}, 0, true, false}, false),
        withWall({"peeking past the wall's edge", {2.9, 0, -7.5}, {}, 0, false, true}, false),
        withWall({"beside the wall", {4, 0, -7.5}, {}, 0, false, true}, false),
        withWall({"in front of the wall", {0, 0, -5}, {}, 0, false, true}, false),
        withWall({"seen through the gap between four", {0.5, 0.5, -7.5}, {}, 0, false, true}, true),
        {"touching the one in front, close by", {0, 0, -5}, {{0, 0, -4}}, 1, true, false},
        // Farther off the nearer one's cover is too thin to vouch for; it is hidden all the same.
        {"touching the one in front, far off", {0, 0, -11}, {{0, 0, -10}}, 1, false, false},
        {"touching beside the one in front", {1, 0, -5}, {{0, 0, -5}}, 1, false, true},
    };
    for (const WallCase& test : cases) {
        SCOPED_TRACE(test.name);
        Scene scene;
        scene.camera = lookAt({0, 0, 0}, {0, 0, -1});
        scene.sampleOffsets = {{0.5, 0.5}, {0.125, 0.125}, {0.875, 0.375}, {0.375, 0.875}, {0.625, 0.625}};
        scene.centres.push_back(test.behind);
        scene.centres.insert(scene.centres.end(), test.front, test.front + test.fronts);
        const std::vector<bool> hidden = scene.hidden();
        EXPECT_EQ(hidden[0], test.hidden);
        EXPECT_EQ(!scene.shownAt(0).empty(), test.shows);
        expectHiddenShowNowhere(scene, hidden);
    }
}

struct PyramidView {
    std::string name;
    Vec eye, target;
    Vec up;
    int emptiedLevelsFrom;  // levels from this one up are emptied (10: none)
    double leastFound;      // the least share of the spheres that show nowhere the rule must find
};

TEST(Occlusion, PyramidViewsHideOnlyWhatShowsNowhere)
{
    // The apex stands at (9.5, 4.5, 4.5); the bottom level spans x 5..14 and z 0..9.
    const PyramidView views[] = {
        // Most of what shows nowhere is hidden only by the union of several rims: the faces'
        // outlines beyond their inscribed balls, and cells no one sphere covers alone.
        {"facing the pyramid", {-4, 3, 4.5}, {1, 2, 4.5}, {0, 1, 0}, 10, 0.9},
        {"the apex from above", {9.5, 14, 4.5}, {9.5, 0, 4.5}, {0, 0, -1}, 10, 0.9},
        {"from the far corner", {20, 6, 16}, {9.5, 2, 4.5}, {0, 1, 0}, 10, 0.9},
        {"close up", {3.2, 0.8, 2.1}, {8, 1, 4}, {0, 1, 0}, 10, 0.9},
        // Here spheres across the near plane show nowhere the oracle looks.
        {"eye inside the emptied upper levels", {9.5, 2.8, 4.5}, {5, 0.5, 1}, {0, 1, 0}, 4, 0.0},
        {"eye at the edge of a bubble", {4.5, 0, 4}, {12, 0.5, 4}, {0, 1, 0}, 10, 0.0},
    };
    for (const PyramidView& view : views) {
        SCOPED_TRACE(view.name);
        Pyramid pyramid{Pyramid::WithoutMeshes{}};
        for (Wavorin::PyramidBubble& bubble : pyramid.bubbles)
            if (bubble.y >= 0.5f * view.emptiedLevelsFrom - 0.01f) bubble.colour = 0;
        Scene scene;
        scene.camera = lookAt(view.eye, view.target, view.up);
        scene.centres = pyramidCentres(pyramid);
        const std::vector<bool> hidden = scene.hidden();
        int showNowhere = 0;
        for (std::size_t i = 0; i < hidden.size(); ++i) {
            const auto shown = scene.shownAt(i);
            showNowhere += shown.empty() ? 1 : 0;
            EXPECT_TRUE(!hidden[i] || shown.empty())
                << "sphere " << i << " is hidden but shows at " << shown.front().first << ", " << shown.front().second;
        }
        EXPECT_GE(countOf(hidden), view.leastFound * showNowhere);
        // Spheres reaching over the near plane or behind the eye are never hidden.
        for (std::size_t i = 0; i < hidden.size(); ++i) {
            const double depth = -dot(scene.centres[i] - scene.camera.eye, scene.camera.back);
            if (depth < 1.0 + bubbleRadius) {
                EXPECT_FALSE(hidden[i]) << "sphere " << i;
            }
        }
        std::printf("%s: %d of %zu hidden, %d show nowhere\n", view.name.c_str(), countOf(hidden), hidden.size(),
                    showNowhere);
    }
}

TEST(Occlusion, TheApexSeenFromAboveHidesTheCoreNotTheTop)
{
    Pyramid pyramid{Pyramid::WithoutMeshes{}};
    Scene scene;
    scene.camera = lookAt({9.5, 14, 4.5}, {9.5, 0, 4.5}, {0, 0, -1});
    scene.centres = pyramidCentres(pyramid);
    const std::vector<bool> hidden = scene.hidden();
    // Every sample of a pixel, its corners too.
    scene.sampleOffsets = {{0.5, 0.5}, {0.125, 0.125}, {0.875, 0.375}, {0.375, 0.875}, {0.625, 0.625}, {0, 0}, {1, 1}};
    expectHiddenShowNowhere(scene, hidden);
    for (std::size_t i = 0; i < hidden.size(); ++i) {
        const Vec c = scene.centres[i];
        // The apex and the four it rests on show; the bottom level's middle lies under nine levels.
        if (c.y >= 4.0) {
            EXPECT_FALSE(hidden[i]) << "level at " << c.y;
        }
        if (c.y == 0.0 && std::fabs(c.x - 9.5) < 2 && std::fabs(c.z - 4.5) < 2) {
            EXPECT_TRUE(hidden[i]) << c.x << ", " << c.z;
        }
        // Off its level's outer ring, a bubble of the lower three levels lies under the next level
        // up, which covers it only as far as its own front lies deeper towards its outline.
        const double inset = c.y;  // each level stands half a unit in from the one below
        const bool ring = std::fabs(c.x - (5.0 + inset)) < 0.01 || std::fabs(c.x - (14.0 - inset)) < 0.01 ||
                          std::fabs(c.z - inset) < 0.01 || std::fabs(c.z - (9.0 - inset)) < 0.01;
        if (c.y <= 1.0 && !ring) {
            EXPECT_TRUE(hidden[i]) << "level at " << c.y << ": " << c.x << ", " << c.z;
        }
    }
}

TEST(Occlusion, ViewsTheRuleCannotVouchForHideNothing)
{
    Pyramid pyramid{Pyramid::WithoutMeshes{}};
    Scene scene;
    scene.camera = lookAt({-4, 3, 4.5}, {1, 2, 4.5});
    scene.centres = pyramidCentres(pyramid);
    std::vector<float> flat;
    for (const Vec& c : scene.centres) flat.insert(flat.end(), {float(c.x), float(c.y), float(c.z)});
    const QuadricSphere sphere = quadricSphere(bubbleRadius, 10, 10);
    std::vector<bool> hidden;
    findHiddenSpheres(viewOf(scene.camera), flat, sphere, hidden);
    ASSERT_GT(countOf(hidden), 0);

    struct Change {
        const char* name;
        void (*apply)(OcclusionView&);
    };
    const Change changes[] = {
        {"mirrored modelview", [](OcclusionView& v) { for (int i : {1, 5, 9, 13}) v.modelview[i] = -v.modelview[i]; }},
        {"scaled modelview", [](OcclusionView& v) { for (int i = 0; i < 11; ++i) v.modelview[i] *= 1.5f; }},
        {"orthographic projection",
         [](OcclusionView& v) {
             v.projection[11] = 0.0f;
             v.projection[15] = 1.0f;
         }},
        {"depth range reversed",
         [](OcclusionView& v) {
             v.depthNear = 1.0;
             v.depthFar = 0.0;
         }},
        {"empty viewport", [](OcclusionView& v) { v.viewport[3] = 0; }},
        {"no depth buffer", [](OcclusionView& v) { v.depthBits = 0; }},
    };
    for (const Change& change : changes) {
        OcclusionView view = viewOf(scene.camera);
        change.apply(view);
        findHiddenSpheres(view, flat, sphere, hidden);
        EXPECT_EQ(countOf(hidden), 0) << change.name;
    }
}

TEST(Occlusion, LooseShapesWouldHideWhatShows)
{
    // Whole balls that cover a cell with one corner, and spheres tested only at cell middles,
    // claim cover the faces do not give: the oracle then finds hidden spheres that show.
    Pyramid pyramid{Pyramid::WithoutMeshes{}};
    int showing = 0;
    for (const Camera& camera : {lookAt({-4, 3, 4.5}, {1, 2, 4.5}), lookAt({20, 6, 16}, {9.5, 2, 4.5}),
                                 lookAt({3.2, 0.8, 2.1}, {8, 1, 4}), lookAt({9.6, 14, 4.4}, {9.5, 0, 4.5})}) {
        Scene scene;
        scene.camera = camera;
        scene.centres = pyramidCentres(pyramid);
        drawing.conservativeShapes = false;
        const std::vector<bool> hidden = scene.hidden();
        drawing.conservativeShapes = true;
        for (std::size_t i = 0; i < hidden.size(); ++i) showing += hidden[i] && !scene.shownAt(i).empty() ? 1 : 0;
    }
    EXPECT_GT(showing, 0);
}
}  // namespace
