// The aids in whole frames: each shows where it should (the landing aid's parts where the model
// puts them), draws the same pixels with exact drawing as without, under the toggles too, puts
// back the state it changes, and is never picked.
#include "app/picking.h"
#include "game/burst.h"
#include "game/game_state.h"
#include "game/landing.h"
#include "game/pyramid.h"
#include "gl/game_views.h"
#include "gl/selection_oracle.h"
#include "render/aids.h"
#include "render/selection.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <tuple>
#include <string>
#include <vector>

namespace {
struct Picture {
    std::vector<unsigned char> colour;
    std::vector<double> state;
};

// What a frame leaves that the aids touch: current values, materials, enables, blending, depth,
// polygon and line settings, matrices and stacks.
std::vector<double> stateTheAidsTouch()
{
    std::vector<double> state;
    const auto read = [&state](GLenum name, int count) {
        std::vector<GLfloat> values(static_cast<std::size_t>(count));
        glGetFloatv(name, values.data());
        state.insert(state.end(), values.begin(), values.end());
    };
    read(GL_CURRENT_NORMAL, 3);
    for (GLenum name : {GL_CURRENT_COLOR, GL_CURRENT_TEXTURE_COORDS, GL_CURRENT_RASTER_POSITION}) read(name, 4);
    for (GLenum name : {GL_MODELVIEW_MATRIX, GL_PROJECTION_MATRIX}) read(name, 16);
    for (GLenum name : {GL_BLEND_SRC, GL_BLEND_DST, GL_DEPTH_FUNC, GL_DEPTH_WRITEMASK, GL_MATRIX_MODE, GL_LINE_WIDTH,
                        GL_MODELVIEW_STACK_DEPTH, GL_PROJECTION_STACK_DEPTH, GL_ATTRIB_STACK_DEPTH})
        read(name, 1);
    read(GL_POLYGON_MODE, 2);
    for (GLenum material : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION}) {
        GLfloat values[4] = {};
        glGetMaterialfv(GL_FRONT, material, values);
        state.insert(state.end(), values, values + 4);
    }
    for (GLenum cap : {GL_LIGHTING, GL_TEXTURE_2D, GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_FOG})
        state.push_back(glIsEnabled(cap) ? 1.0 : 0.0);
    state.push_back(static_cast<double>(glGetError()));
    return state;
}

Picture pictureNow()
{
    Picture picture;
    picture.colour.resize(3u * testWindowWidth * testWindowHeight);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, testWindowWidth, testWindowHeight, GL_RGB, GL_UNSIGNED_BYTE, picture.colour.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    picture.state = stateTheAidsTouch();
    return picture;
}

struct Box {
    int left, bottom, right, top;  // window pixels, bottom-up, inclusive
    bool holds(int x, int y) const { return x >= left && x <= right && y >= bottom && y <= top; }
};

// The pixels that differ, and how many of them lie outside the box.
void compare(const Picture& a, const Picture& b, const Box& box, int& differing, int& outside)
{
    differing = outside = 0;
    for (int y = 0; y < testWindowHeight; ++y)
        for (int x = 0; x < testWindowWidth; ++x) {
            const std::size_t at = 3u * (static_cast<std::size_t>(y) * testWindowWidth + static_cast<std::size_t>(x));
            if (std::memcmp(&a.colour[at], &b.colour[at], 3) == 0) continue;
            ++differing;
            outside += box.holds(x, y) ? 0 : 1;
        }
}

// Where a scene point shows in the window, with the view the frame just drawn used.
bool windowPointOf(const Vec3f& point, int& x, int& y, double* depth = nullptr)
{
    GLdouble modelview[16], projection[16], wx = 0, wy = 0, wz = 0;
    GLint viewport[4];
    cameraViewMatrix(modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (gluProject(point.x, point.y, point.z, modelview, projection, viewport, &wx, &wy, &wz) != GL_TRUE) return false;
    x = static_cast<int>(std::lround(wx));
    y = static_cast<int>(std::lround(wy));
    if (depth) *depth = wz;
    return wz > 0.0 && wz < 1.0 && x >= 0 && y >= 0 && x < testWindowWidth && y < testWindowHeight;
}

// One aid: a view, what puts the aid in it and what leaves the same view without it, and the box
// of the window the aid may cover (with what it shows through).
struct AidCase {
    std::string name;
    ViewCase view;
    std::function<void()> withAid;
    std::function<void()> withoutAid;
    std::function<Box()> where;
};

constexpr float aboveTheApex = 6.6f;
const Vec3f apex{9.5f, 4.5f, 4.5f};

class Aids : public GameViewTest {
protected:
    void SetUp() override
    {
        savedBubbles = game.pyramid.bubbles;
        GameViewTest::SetUp();
        clearBursts();
    }
    void TearDown() override
    {
        GameViewTest::TearDown();
        game.pyramid.bubbles = savedBubbles;
        clearBursts();
    }

    void prepare(const AidCase& aid, bool exact, bool with)
    {
        prepareView(aid.view, exact, lyingBubble);
        game.pyramid.bubbles = savedBubbles;
        clearBursts();
        (with ? aid.withAid : aid.withoutAid)();
    }

    Picture draw(const AidCase& aid, bool exact, bool with)
    {
        prepare(aid, exact, with);
        drawFrame();
        return pictureNow();
    }

    Records gamePick(const AidCase& aid, bool with, int x, int y)
    {
        prepare(aid, true, with);
        return gameSelection(x, y, drawFrame);
    }

    // GL's own selection of the whole frame, every primitive sent as the game sent them before it
    // kept its own records.
    Records glPick(const AidCase& aid, int x, int y)
    {
        prepare(aid, false, true);
        return glSelection(x, y, drawFrame);
    }

    std::vector<AidCase> aidCases()
    {
        const int apexColour = savedBubbles.back().colour;
        // The fish above the apex, the eye behind and above it: the ghost on the apex, which it
        // would clear with itself, as the carried bubble has the apex's colour.
        const auto carryOverTheApex = [apexColour] {
            setBubbleColour(apexColour);
            game.carryBubble.carried = true;
        };
        const auto carryWithoutAColour = [apexColour] {
            setBubbleColour(apexColour);
            game.carryBubble.carried = true;
            game.carryBubble.colour = 0;  // no colour, no slot to show; drawn the same
        };
        const auto ghostBox = [apexColour] {
            const LandingSlot slot = findLandingSlot(game.pyramid, game.camera.centre.x, game.camera.centre.y, game.camera.centre.z, apexColour);
            int x = 0, y = 0;
            EXPECT_TRUE(windowPointOf({slot.x, slot.y, slot.z}, x, y));
            // The cages of the group spread over the neighbouring bubbles.
            return Box{x - 200, y - 200, x + 200, y + 200};
        };
        // A burst half way through, in yellow, from the pyramid's front corner bubbles.
        const auto burstRunning = [] {
            std::vector<Wavorin::PyramidBubble> before = game.pyramid.bubbles, after = game.pyramid.bubbles;
            for (std::size_t i : {0u, 1u, 10u}) after[i].colour = 0;
            burstWhereEmptied(before, after, 5, static_cast<float>(pinnedMilliseconds) - 0.5f * burstMilliseconds);
        };
        const auto burstBox = [] {
            int x = 0, y = 0;
            EXPECT_TRUE(windowPointOf({5.5f, 0.0f, 0.5f}, x, y));
            return Box{x - 150, y - 150, x + 150, y + 150};
        };
        // The free bubble behind the eye: the marker at the bottom edge.
        const auto bubbleBehind = [] {
            game.carryBubble.x = 0.5f;
            game.carryBubble.z = 12.0f;
        };
        const auto bubbleBehindWithoutAColour = [bubbleBehind] {
            bubbleBehind();
            game.carryBubble.colour = 0;
        };
        const auto markerBox = [] {
            const EdgeMarker marker = edgeMarkerFor(game.camera, {game.carryBubble.x, game.carryBubble.y, game.carryBubble.z},
                                                    testWindowWidth, testWindowHeight, 60.0f, edgeMarkerMargin);
            EXPECT_TRUE(marker.shown);
            // The outlined arrowhead reaches one and a half times its size from its middle.
            const int x = static_cast<int>(marker.x), y = static_cast<int>(marker.y);
            const int reach = static_cast<int>(1.5f * edgeMarkerSize) + 2;
            return Box{x - reach, y - reach, x + reach, y + reach};
        };
        const ViewCase overTheApex{"over the apex", {apex.x, aboveTheApex + 2.0f, apex.z + 5.0f},
                                   {apex.x, aboveTheApex, apex.z}};
        const ViewCase facingTheCorner{"facing the front corner", {2.0f, 3.0f, 6.0f}, {6.0f, 0.0f, 0.5f}};
        const ViewCase start{"start", {0, 0, 5}, {0, 0, 0}};
        std::vector<AidCase> cases;
        for (const auto& [suffix, transparencyOff, wireframe] :
             {std::tuple<const char*, bool, bool>{"", false, false}, {", transparency off", true, false},
              {", wireframe", false, true}}) {
            ViewCase apexView = overTheApex, cornerView = facingTheCorner, startView = start;
            for (ViewCase* view : {&apexView, &cornerView, &startView}) {
                view->transparencyOff = transparencyOff;
                view->wireframe = wireframe;
            }
            apexView.carried = true;
            cases.push_back({std::string("landing ghost") + suffix, apexView, carryOverTheApex, carryWithoutAColour, ghostBox});
            cases.push_back({std::string("burst") + suffix, cornerView, burstRunning, [] {}, burstBox});
            cases.push_back({std::string("edge marker") + suffix, startView, bubbleBehind, bubbleBehindWithoutAColour, markerBox});
        }
        return cases;
    }

    std::vector<Wavorin::PyramidBubble> savedBubbles;
};

TEST_F(Aids, EachShowsInItsPlaceWithTheSamePixelsExactOrNotAndPutsTheStateBack)
{
    for (const AidCase& aid : aidCases()) {
        SCOPED_TRACE(aid.name);
        draw(aid, true, false);
        const Picture without = draw(aid, true, false);
        const Picture with = draw(aid, true, true);
        int differing = 0, outside = 0;
        compare(with, without, aid.where(), differing, outside);
        EXPECT_GT(differing, 40) << "the aid does not show";
        EXPECT_EQ(outside, 0) << "the aid shows outside its place";
        EXPECT_EQ(with.state, without.state);

        draw(aid, false, true);
        const Picture full = draw(aid, false, true);
        compare(with, full, Box{0, 0, -1, -1}, differing, outside);
        EXPECT_EQ(differing, 0) << "exact drawing changes the aid's pixels";
    }
}

TEST_F(Aids, AreNeverPicked)
{
    for (const AidCase& aid : aidCases()) {
        SCOPED_TRACE(aid.name);
        // Where the aid shows most: its box's middle, and a point of the aid itself.
        prepare(aid, true, true);
        drawFrame();
        const Box box = aid.where();
        const int points[][2] = {{(box.left + box.right) / 2, (box.bottom + box.top) / 2},
                                 {(box.left + box.right) / 2, (3 * box.bottom + box.top) / 4}};
        for (const auto& point : points) {
            const Records with = gamePick(aid, true, point[0], point[1]);
            const Records without = gamePick(aid, false, point[0], point[1]);
            EXPECT_EQ(with, without) << "pick at " << point[0] << ", " << point[1];
            if (onLlvmpipe()) {
                EXPECT_EQ(glPick(aid, point[0], point[1]), with) << "pick at " << point[0] << ", " << point[1];
            }
        }
    }
}

// Where the model puts each part of the landing aid, in window pixels: the plumb line's ends, the
// ghost's slot and the bubbles the drop would clear, each with the radius it shows at.
struct Projected {
    int x = 0, y = 0;
    float radius = 0.0f;
};

Projected projectedSphere(const Vec3f& centre, float radius)
{
    Projected projected;
    EXPECT_TRUE(windowPointOf(centre, projected.x, projected.y));
    // A point of the sphere's rim as seen from the eye: offset sideways, square to the view.
    const Vec3f side = unit(cross(minus(game.camera.centre, game.camera.eye), game.camera.up));
    int rimX = 0, rimY = 0;
    EXPECT_TRUE(windowPointOf(plus(centre, {radius * side.x, radius * side.y, radius * side.z}), rimX, rimY));
    projected.radius = static_cast<float>(std::hypot(rimX - projected.x, rimY - projected.y));
    return projected;
}

const unsigned char* pixelAt(const Picture& picture, int x, int y)
{
    return &picture.colour[3u * (static_cast<std::size_t>(y) * testWindowWidth + static_cast<std::size_t>(x))];
}

bool differsAt(const Picture& a, const Picture& b, int x, int y)
{
    if (x < 0 || y < 0 || x >= testWindowWidth || y >= testWindowHeight) return false;
    return std::memcmp(pixelAt(a, x, y), pixelAt(b, x, y), 3) != 0;
}

// A pixel of a white cage: bright in every channel, and brighter than the frame without it.
bool cageAt(const Picture& with, const Picture& without, int x, int y)
{
    if (!differsAt(with, without, x, y)) return false;
    const unsigned char* now = pixelAt(with, x, y);
    const unsigned char* before = pixelAt(without, x, y);
    for (int channel = 0; channel < 3; ++channel)
        if (now[channel] < 170 || now[channel] <= before[channel]) return false;
    return true;
}

int countInDisc(const Projected& disc, float reach, const std::function<bool(int, int)>& counts)
{
    int found = 0;
    const int r = static_cast<int>(std::ceil(reach));
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (dx * dx + dy * dy <= reach * reach && counts(disc.x + dx, disc.y + dy)) ++found;
    return found;
}

float distanceToSegment(float x, float y, const Projected& a, const Projected& b)
{
    const float dx = static_cast<float>(b.x - a.x), dy = static_cast<float>(b.y - a.y);
    const float along = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(x - (a.x + along * dx), y - (a.y + along * dy));
}

// The cages stand just around a bubble, by this share of its radius.
constexpr float cageReach = 1.15f;

// A carried bubble and a view of where it would land, with the pyramid as it stands or emptied
// in one column.
struct LandingCase {
    std::string name;
    ViewCase view;  // its centre is the fish, which carries the bubble
    std::vector<int> emptied;
    bool behindBubbles = false;  // the slot stands behind the pyramid's bubbles from this eye
};

TEST_F(Aids, TheLandingAidShowsWhereTheDropRuleSays)
{
    // A blue pyramid with a magenta apex and the two level-8 bubbles below it on the eye's side:
    // a magenta bubble dropped on the apex clears those three with itself.
    constexpr int carriedColour = 4, pyramidColour = 3;
    const std::vector<int> clearedWithTheApex{381, 383, 384};
    // Above the apex column but off its middle, so the plumb line leans from the fish to the slot.
    const Vec3f offTheApex{apex.x + 0.4f, aboveTheApex + 1.5f, apex.z - 0.3f};
    // Over the back row's middle bubble, emptied where it stands: the slot lies behind the pyramid.
    const Vec3f overTheBack{10.2f, 3.0f, 0.1f};
    std::vector<LandingCase> cases;
    for (const auto& [suffix, transparencyOff] : {std::pair<const char*, bool>{"", false}, {", transparency off", true}}) {
        LandingCase over{std::string("over the apex") + suffix, {"", {offTheApex.x - 3.0f, offTheApex.y + 5.0f, offTheApex.z + 8.0f}, offTheApex}, {}};
        over.view.transparencyOff = transparencyOff;
        over.view.carried = true;
        cases.push_back(over);
    }
    // The eye out in the open water, so the picture is drawn from it with every bubble.
    LandingCase back{"behind the pyramid", {"", {10.0f, 2.0f, 11.0f}, overTheBack}, {50}, true};  // row 5, column 0
    back.view.carried = true;
    cases.push_back(back);

    for (const LandingCase& landing : cases) {
        SCOPED_TRACE(landing.name);
        const auto frame = [&](int colour) {
            prepareView(landing.view, true, lyingBubble);
            game.pyramid.bubbles = savedBubbles;
            for (Wavorin::PyramidBubble& bubble : game.pyramid.bubbles) bubble.colour = pyramidColour;
            for (int index : clearedWithTheApex) game.pyramid.bubbles[static_cast<std::size_t>(index)].colour = carriedColour;
            for (int index : landing.emptied) game.pyramid.bubbles[static_cast<std::size_t>(index)].colour = 0;
            setBubbleColour(carriedColour);
            game.carryBubble.carried = true;
            game.carryBubble.colour = colour;  // 0: the same bubble drawn, no aid
            drawFrame();
            return pictureNow();
        };
        frame(0);
        const Picture without = frame(0);
        const Vec3f fish = landing.view.centre;
        const float radius = game.carryBubble.radius;
        const LandingSlot slot = findLandingSlot(game.pyramid, fish.x, fish.y, fish.z, carriedColour);
        ASSERT_TRUE(slot.lands);
        const Projected ghost = projectedSphere({slot.x, slot.y, slot.z}, radius);
        const Projected carried = projectedSphere(fish, radius);
        if (landing.behindBubbles) {
            // The scene stands nearer than the ghost's front all over the ghost's middle.
            const Vec3f towardsEye = unit(minus(game.camera.eye, {slot.x, slot.y, slot.z}));
            int frontX = 0, frontY = 0;
            double front = 0.0;
            EXPECT_TRUE(windowPointOf(plus({slot.x, slot.y, slot.z}, {radius * towardsEye.x, radius * towardsEye.y,
                                                                      radius * towardsEye.z}),
                                      frontX, frontY, &front));
            const int reach = static_cast<int>(0.5f * ghost.radius);  // the ghost's middle
            std::vector<GLfloat> depths(static_cast<std::size_t>((2 * reach + 1) * (2 * reach + 1)));
            glReadPixels(ghost.x - reach, ghost.y - reach, 2 * reach + 1, 2 * reach + 1, GL_DEPTH_COMPONENT, GL_FLOAT, depths.data());
            EXPECT_LT(*std::max_element(depths.begin(), depths.end()), front) << "the view does not hide the slot";
        }
        const Picture with = frame(carriedColour);

        // The ghost fills its slot, through the bubbles in front of it too: at least half the pixels
        // of its middle change.
        const float middle = 0.5f * ghost.radius;
        EXPECT_GT(countInDisc(ghost, middle, [&](int x, int y) { return differsAt(with, without, x, y); }),
                  0.5f * 3.14159f * middle * middle)
            << "the ghost does not fill its slot at " << ghost.x << ", " << ghost.y;
        if (landing.behindBubbles) continue;

        // The plumb line: from the bubble's bottom at the fish down to the ghost's top, along the
        // projected segment and nowhere beside it.
        const Projected top = projectedSphere({fish.x, fish.y - radius, fish.z}, 0.0f);
        const Projected bottom = projectedSphere({slot.x, slot.y + radius, slot.z}, 0.0f);
        for (float along : {0.2f, 0.4f, 0.6f, 0.8f}) {
            Projected on;
            on.x = static_cast<int>(std::lround(top.x + along * (bottom.x - top.x)));
            on.y = static_cast<int>(std::lround(top.y + along * (bottom.y - top.y)));
            EXPECT_GT(countInDisc(on, 2.0f, [&](int x, int y) { return differsAt(with, without, x, y); }), 0)
                << "no plumb line at " << on.x << ", " << on.y << " (" << along << " of the way down)";
        }
        std::vector<Projected> cages;
        for (int index : slot.cleared) {
            const Wavorin::PyramidBubble& bubble = game.pyramid.bubbles[static_cast<std::size_t>(index)];
            cages.push_back(projectedSphere({bubble.x + pyramidSceneX, bubble.y, bubble.z}, cageReach * radius));
        }
        int beside = 0;
        for (int y = std::min(top.y, bottom.y); y <= std::max(top.y, bottom.y); ++y)
            for (int x = 0; x < testWindowWidth; ++x) {
                if (!differsAt(with, without, x, y)) continue;
                const auto inside = [x, y](const Projected& disc, float margin) {
                    return std::hypot(x - disc.x, y - disc.y) <= disc.radius + margin;
                };
                bool explained = distanceToSegment(x, y, top, bottom) <= 4.0f || inside(ghost, (cageReach - 1.0f) * ghost.radius + 3) ||
                                 inside(carried, 3);
                for (const Projected& cage : cages) explained = explained || inside(cage, 3);
                beside += explained ? 0 : 1;
            }
        EXPECT_EQ(beside, 0) << "the plumb line shows away from the fish and the slot";

        // The white cages: around the ghost, as the drop would clear it with the rest, and around
        // each bubble the drop would clear.
        ASSERT_TRUE(slot.droppedBubbleCleared);
        ASSERT_EQ(slot.cleared, clearedWithTheApex);
        const auto cagePixel = [&](int x, int y) { return cageAt(with, without, x, y); };
        // The ghost's own: over the part of its face no other cage covers.
        const int ghostCage = countInDisc(ghost, cageReach * ghost.radius + 2, [&](int x, int y) {
            for (const Projected& cage : cages)
                if (std::hypot(x - cage.x, y - cage.y) <= cage.radius + 2) return false;
            return cagePixel(x, y);
        });
        EXPECT_GT(ghostCage, 20) << "no cage around the ghost";
        // Each cleared bubble's: over the part of its face the ghost's cage leaves.
        for (std::size_t i = 0; i < cages.size(); ++i) {
            const int own = countInDisc(cages[i], cages[i].radius + 2, [&](int x, int y) {
                return std::hypot(x - ghost.x, y - ghost.y) > cageReach * ghost.radius + 2 && cagePixel(x, y);
            });
            EXPECT_GT(own, 10) << "no cage around bubble " << slot.cleared[i];
        }
    }
}
}  // namespace
