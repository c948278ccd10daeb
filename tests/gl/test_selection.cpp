// The game's own pick records against GL's selection mode from the same state: the same count,
// order, names and depths, bit for bit, in many views and at many points. GL's selection mode
// works only on llvmpipe, so it serves as the oracle there alone.
#include "app/picking.h"
#include "game/bubble.h"
#include "game/game_state.h"
#include "gl/game_views.h"
#include "gl/selection_oracle.h"
#include "render/bubble_draw.h"
#include "render/selection.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {
int hitCount(const Records& records) { return static_cast<int>(records.back()); }

// The largest difference between depth words of records in the same place.
std::int64_t largestDepthDifference(const Records& a, const Records& b)
{
    std::int64_t largest = 0;
    const int records = std::min(std::max(hitCount(a), 0), std::max(hitCount(b), 0));
    for (int i = 0; i < records; ++i)
        for (int word : {1, 2})
            largest = std::max<std::int64_t>(largest, std::llabs(std::int64_t(a[4 * i + word]) - std::int64_t(b[4 * i + word])));
    return largest;
}

std::string describe(const Records& records)
{
    std::ostringstream text;
    text << hitCount(records) << " hits:";
    for (int i = 0; i < std::min(std::max(hitCount(records), 0), selectionBufferWords / 4); ++i)
        text << " [" << records[4 * i] << ' ' << records[4 * i + 1] << ' ' << records[4 * i + 2] << ' '
             << records[4 * i + 3] << ']';
    return text.str();
}

// The window position a point takes under the pick perspective, where a pick there looks at it.
bool pickPointOf(const Vec3f& point, int& x, int& y)
{
    GLdouble modelview[16], projection[16];
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(60.0, 1.0, 0.0001, 1000.0);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    cameraViewMatrix(modelview);
    const GLint viewport[4] = {0, 0, testWindowWidth, testWindowHeight};
    GLdouble wx = 0, wy = 0, wz = 0;
    if (gluProject(point.x, point.y, point.z, modelview, projection, viewport, &wx, &wy, &wz) != GL_TRUE) return false;
    if (wz <= 0.0 || wz >= 1.0 || wx < 0.0 || wy < 0.0 || wx >= testWindowWidth || wy >= testWindowHeight) return false;
    x = static_cast<int>(std::lround(wx));
    y = static_cast<int>(std::lround(wy));
    return true;
}

class Selection : public GameViewTest {
protected:
    void SetUp() override
    {
        if (!onLlvmpipe()) GTEST_SKIP() << "GL's selection mode serves as the oracle on llvmpipe only";
        GameViewTest::SetUp();
    }

    void TearDown() override
    {
        if (onLlvmpipe()) GameViewTest::TearDown();
    }

    // The pick points of a view: fixed ones, the free bubble and its mirror image, and a particle of
    // each emitter, wherever they show.
    std::vector<std::pair<int, int>> pickPointsOf(const ViewCase& view)
    {
        std::vector<std::pair<int, int>> points = {{testWindowWidth / 2, testWindowHeight / 2},
                                                   {testWindowWidth / 4, testWindowHeight / 3},
                                                   {3 * testWindowWidth / 4, 2 * testWindowHeight / 3},
                                                   {testWindowWidth / 2, testWindowHeight / 8}};
        // The camera as the frame leaves it, which the pick frame will take again.
        prepareView(view, true, lyingBubble);
        drawFrame();
        const Vec3f bubble{game.carryBubble.x, game.carryBubble.y, game.carryBubble.z};
        std::vector<Vec3f> targets = {bubble, {bubble.x, -(bubble.y + 5.0f), bubble.z}};
        for (const ParticleSystem* emitter : {game.glowEmitter, game.redEmitter, game.smokeEmitter, game.bubbleEmitter}) {
            for (const Particle* particle = emitter->activeList; particle != nullptr; particle = particle->next) {
                int x = 0, y = 0;
                if (pickPointOf({particle->position[0], particle->position[1], particle->position[2]}, x, y)) {
                    targets.push_back({particle->position[0], particle->position[1], particle->position[2]});
                    break;
                }
            }
        }
        for (const Vec3f& target : targets) {
            int x = 0, y = 0;
            if (pickPointOf(target, x, y)) points.push_back({x, y});
        }
        return points;
    }

    Records glPick(const ViewCase& view, int x, int y)
    {
        // Every primitive sent, as picks were made before the game kept its own records.
        prepareView(view, false, lyingBubble);
        return glSelection(x, y, drawFrame);
    }

    Records gamePick(const ViewCase& view, int x, int y)
    {
        prepareView(view, true, lyingBubble);
        return gameSelection(x, y, drawFrame);
    }
};

TEST_F(Selection, EveryViewAndPickPointGivesGlsOwnRecords)
{
    std::int64_t largest = 0;
    int picksWithHits = 0, picksWithSeveralRecords = 0, picks = 0;
    bool bubbleRecord = false, fishRecord = false;
    for (const ViewCase& view : identityViews()) {
        SCOPED_TRACE(view.name);
        for (const auto& point : pickPointsOf(view)) {
            const Records expected = glPick(view, point.first, point.second);
            const Records records = gamePick(view, point.first, point.second);
            EXPECT_EQ(records, expected) << "pick at " << point.first << ", " << point.second << "\n  game "
                                         << describe(records) << "\n  GL   " << describe(expected);
            largest = std::max(largest, largestDepthDifference(records, expected));
            ++picks;
            picksWithHits += hitCount(expected) > 0 ? 1 : 0;
            picksWithSeveralRecords += hitCount(expected) > 1 ? 1 : 0;
            for (int i = 0; i < std::max(hitCount(expected), 0); ++i) {
                bubbleRecord = bubbleRecord || expected[4 * i + 3] == 10;
                fishRecord = fishRecord || expected[4 * i + 3] == 1;
            }
        }
    }
    std::printf("%d picks, largest depth difference %lld\n", picks, static_cast<long long>(largest));
    EXPECT_EQ(largest, 0);
    // The views really meet what picking is about.
    EXPECT_GT(picksWithHits, picks / 2);
    EXPECT_GT(picksWithSeveralRecords, 10);
    EXPECT_TRUE(bubbleRecord);
    EXPECT_TRUE(fishRecord);
}

struct NamedSphere {
    unsigned name;
    float distance;  // in front of the eye, along the view
    float offset;    // to the side, so the pick region cuts the sphere anywhere
};

constexpr int centreX = testWindowWidth / 2;
constexpr int centreY = testWindowHeight / 2;

// Named spheres in a row along the view, looking down -z from the origin.
void drawNamedSpheres(const std::vector<NamedSphere>& spheres)
{
    glLoadIdentity();
    for (const NamedSphere& sphere : spheres) {
        glPushMatrix();
        glTranslatef(sphere.offset, 0.0f, -sphere.distance);
        loadSelectionName(sphere.name);
        drawBubbleSphere(0.5f);
        glPopMatrix();
    }
}

std::vector<NamedSphere> alternatingSpheres(int count)
{
    std::vector<NamedSphere> spheres;
    for (int i = 0; i < count; ++i)
        spheres.push_back({i % 2 == 0 ? 10u : 0u, 0.8f + 0.4f * static_cast<float>(i), 0.37f * std::sin(float(i))});
    return spheres;
}

TEST_F(Selection, RecordsThatFillOrOverflowTheBufferAreGlsOwn)
{
    glViewport(0, 0, testWindowWidth, testWindowHeight);
    glMatrixMode(GL_MODELVIEW);
    for (int count : {16, 17, 24}) {
        SCOPED_TRACE(count);
        const std::vector<NamedSphere> spheres = alternatingSpheres(count);
        const auto draw = [&] { drawNamedSpheres(spheres); };
        const Records expected = glSelection(centreX, centreY, draw);
        EXPECT_EQ(hitCount(expected), count == 16 ? 16 : -1);
        EXPECT_EQ(gameSelection(centreX, centreY, draw), expected);
    }
}

// The comparison catches a wrong record list: with the same spheres fed to the record rules, a name
// change that does not close the record, or depths of the vertices themselves rather than of the
// triangles clipped to the pick region, give other records than GL's.
TEST_F(Selection, RecordsNotClosedOrDepthsNotClippedDifferFromGls)
{
    glViewport(0, 0, testWindowWidth, testWindowHeight);
    glMatrixMode(GL_MODELVIEW);
    const std::vector<NamedSphere> spheres = alternatingSpheres(6);
    const Records expected = glSelection(centreX, centreY, [&] { drawNamedSpheres(spheres); });
    ASSERT_EQ(hitCount(expected), 6);

    const QuadricSphere sphere = quadricSphere(0.5f, 10, 10);
    const std::vector<SelectionTriangle> triangles = sphereTriangles(sphere);
    // fault 0: none; 1: the name changes without closing the record; 2: unclipped vertex depths.
    const auto recordsWith = [&](int fault) {
        HitRecords records;
        startRecords(records);
        pushPickProjection(centreX, centreY);
        float pickProjection[16], viewProjection[16], modelview[16], depthRange[2];
        glGetFloatv(GL_PROJECTION_MATRIX, pickProjection);
        glGetFloatv(GL_DEPTH_RANGE, depthRange);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(60.0, 1.0, 0.0001, 1000.0);
        glGetFloatv(GL_PROJECTION_MATRIX, viewProjection);
        popPickProjection();
        glMatrixMode(GL_MODELVIEW);
        const int viewport[4] = {0, 0, testWindowWidth, testWindowHeight};
        for (const NamedSphere& named : spheres) {
            glLoadIdentity();
            glTranslatef(named.offset, 0.0f, -named.distance);
            glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
            if (fault == 1)
                records.name = named.name;
            else
                loadName(records, named.name);
            SelectionTransform transform = selectionTransformOf(pickProjection, modelview, viewport, depthRange);
            transform.cullBack = true;
            if (fault == 2) {
                // Every vertex of the sphere that meets the pick region's triangles, unclipped.
                HitRecords clipped;
                selectTriangles(clipped, transform, sphere.positions.data(), triangles);
                if (!clipped.hitSinceLastRecord) continue;
                const SelectionTransform whole = selectionTransformOf(viewProjection, modelview, viewport, depthRange);
                selectPoints(records, whole, sphere.positions.data(), static_cast<int>(sphere.positions.size() / 3));
            } else {
                selectTriangles(records, transform, sphere.positions.data(), triangles);
            }
        }
        const int hits = finishRecords(records);
        Records buffer(records.words, records.words + selectionBufferWords);
        buffer.push_back(static_cast<std::uint32_t>(hits));
        return buffer;
    };
    EXPECT_EQ(recordsWith(0), expected);
    EXPECT_NE(recordsWith(1), expected);
    EXPECT_NE(recordsWith(2), expected);
    EXPECT_GT(largestDepthDifference(recordsWith(2), expected), 0);
}
}  // namespace
