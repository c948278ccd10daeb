// The aids in whole frames: each shows where it should, draws the same pixels with exact drawing as
// without, under the toggles too, puts back the state it changes, and is never picked.
#include "app/picking.h"
#include "game/burst.h"
#include "game/landing.h"
#include "game/pyramid.h"
#include "gl/game_views.h"
#include "gl/selection_oracle.h"
#include "render/aids.h"
#include "render/selection.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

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
bool windowPointOf(const Vec3f& point, int& x, int& y)
{
    GLdouble modelview[16], projection[16], wx = 0, wy = 0, wz = 0;
    GLint viewport[4];
    cameraViewMatrix(modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (gluProject(point.x, point.y, point.z, modelview, projection, viewport, &wx, &wy, &wz) != GL_TRUE) return false;
    x = static_cast<int>(std::lround(wx));
    y = static_cast<int>(std::lround(wy));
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

class Aids : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadGameForViews(); }

    void SetUp() override
    {
        saved = SavedGameState{};
        savedBubbles = pyramid.bubbles;
        lyingBubble = setUpViews();
        clearBursts();
    }
    void TearDown() override
    {
        restoreGameState(saved);
        pyramid.bubbles = savedBubbles;
        clearBursts();
    }

    void prepare(const AidCase& aid, bool exact, bool with)
    {
        prepareView(aid.view, exact, lyingBubble);
        pyramid.bubbles = savedBubbles;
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
            carryBubble.carried = true;
        };
        const auto carryWithoutAColour = [apexColour] {
            setBubbleColour(apexColour);
            carryBubble.carried = true;
            carryBubble.colour = 0;  // no colour, no slot to show; drawn the same
        };
        const auto ghostBox = [apexColour] {
            const LandingSlot slot = findLandingSlot(pyramid, camera.centre.x, camera.centre.y, camera.centre.z, apexColour);
            int x = 0, y = 0;
            EXPECT_TRUE(windowPointOf({slot.x, slot.y, slot.z}, x, y));
            // The cages of the group spread over the neighbouring bubbles.
            return Box{x - 200, y - 200, x + 200, y + 200};
        };
        // A burst half way through, in yellow, from the pyramid's front corner bubbles.
        const auto burstRunning = [] {
            std::vector<Wavorin::PyramidBubble> before = pyramid.bubbles, after = pyramid.bubbles;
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
            carryBubble.x = 0.5f;
            carryBubble.z = 12.0f;
        };
        const auto bubbleBehindWithoutAColour = [bubbleBehind] {
            bubbleBehind();
            carryBubble.colour = 0;
        };
        const auto markerBox = [] {
            const EdgeMarker marker = edgeMarkerFor(camera, {carryBubble.x, carryBubble.y, carryBubble.z},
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

    SavedGameState saved;
    CarryBubble lyingBubble;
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
}  // namespace
