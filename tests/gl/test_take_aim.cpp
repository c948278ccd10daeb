// The take predicate against the real pick: the game's own records of a whole pick frame and GL's
// selection mode (the oracle on llvmpipe), over views near and far of the lying bubble and its mirror image.
#include "app/picking.h"
#include "app/take_aim.h"
#include "game/game_state.h"
#include "gl/game_views.h"
#include "gl/selection_oracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

namespace {
bool recordsTake(const Records& records)
{
    const int hits = static_cast<int>(records.back());
    for (int i = 0; i < std::min(hits, selectionBufferWords / 4); ++i)
        if (recordTakesBubble(&records[4 * i])) return true;
    return false;
}

using TakeAimAgainstPick = GameViewTest;

// Views whose centre passes near the bubble or its mirror image, from near and far, the fish 5 ahead.
std::vector<ViewCase> viewsAroundTheBubble(const Vec3f& bubble)
{
    std::mt19937 generator(35);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<ViewCase> views;
    const Vec3f mirrored{bubble.x, -(bubble.y + 5.0f), bubble.z};
    for (int i = 0; i < 160; ++i) {
        const Vec3f target = i % 5 == 4 ? mirrored : bubble;
        const float distance = 2.0f + 10.0f * unit(generator);
        const float heading = 6.2832f * unit(generator);
        const float elevation = (i % 5 == 4 ? -0.9f : -0.3f) + 0.6f * unit(generator);
        const Vec3f eye{target.x - distance * std::cos(elevation) * std::cos(heading),
                        target.y - distance * std::sin(elevation),
                        target.z - distance * std::cos(elevation) * std::sin(heading)};
        // Aimed beside the target by up to about 1.2 radii at its distance.
        const float aside = 0.6f / distance;
        const Vec3f look = turnedFrom(eye, target, aside * (2.0f * unit(generator) - 1.0f),
                                      aside * (2.0f * unit(generator) - 1.0f));
        const Vec3f along{look.x - eye.x, look.y - eye.y, look.z - eye.z};
        ViewCase view;
        view.name = "view " + std::to_string(i);
        view.eye = eye;
        view.centre = {eye.x + 5.0f * along.x, eye.y + 5.0f * along.y, eye.z + 5.0f * along.z};
        view.wireframe = i % 17 == 3;
        views.push_back(view);
    }
    return views;
}
}  // namespace

TEST_F(TakeAimAgainstPick, AgreesWithThePickInEveryView)
{
    const Vec3f bubble{lyingBubble.x, lyingBubble.y, lyingBubble.z};
    const bool oracle = onLlvmpipe();
    int takes = 0, tooFar = 0, offAim = 0;
    for (const ViewCase& view : viewsAroundTheBubble(bubble)) {
        SCOPED_TRACE(view.name);
        prepareView(view, true, lyingBubble);
        const PickView pickView{game.camera, testWindowWidth, testWindowHeight, view.wireframe};
        const TakeAim aim = takeAimOf(pickView, game.carryBubble);
        const Records gamePick = gameSelection(testWindowWidth / 2, testWindowHeight / 2, drawFrame);
        EXPECT_EQ(aim == TakeAim::takes, recordsTake(gamePick));
        if (oracle) {
            prepareView(view, false, lyingBubble);
            EXPECT_EQ(aim == TakeAim::takes, recordsTake(glSelection(testWindowWidth / 2, testWindowHeight / 2, drawFrame)));
        }
        takes += aim == TakeAim::takes ? 1 : 0;
        tooFar += aim == TakeAim::tooFar ? 1 : 0;
        offAim += aim == TakeAim::offAim ? 1 : 0;
    }
    std::printf("takes %d, too far %d, off aim %d\n", takes, tooFar, offAim);
    // The views reach every answer.
    EXPECT_GT(takes, 15);
    EXPECT_GT(tooFar, 15);
    EXPECT_GT(offAim, 15);
}
