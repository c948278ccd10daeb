// Whether a click at the centre would take the free bubble, and why not, without a frame.
#include "app/take_aim.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
CarryBubble lyingAt(float x, float y, float z)
{
    CarryBubble bubble;
    bubble.radius = 0.5f;
    bubble.x = x;
    bubble.y = y;
    bubble.z = z;
    return bubble;
}

// Looking down -z from (0, 0, eyeZ) with the fish 5 ahead, turned right by yaw radians.
PickView lookingDownZ(float eyeZ, float yaw = 0.0f, float pitch = 0.0f)
{
    PickView view;
    view.width = 1280;
    view.height = 720;
    view.camera.eye = {0.0f, 0.0f, eyeZ};
    view.camera.centre = {5.0f * std::sin(yaw) * std::cos(pitch), 5.0f * std::sin(pitch),
                          eyeZ - 5.0f * std::cos(yaw) * std::cos(pitch)};
    return view;
}

struct AimCase {
    const char* name;
    PickView view;
    CarryBubble bubble;
    TakeAim aim;
};
}  // namespace

TEST(TakeAim, SaysWhatAClickAtTheCentreWouldDo)
{
    CarryBubble carried = lyingAt(0, 0, 0);
    carried.carried = true;
    CarryBubble gone = lyingAt(0, 0, 0);
    gone.radius = 0.0f;
    const AimCase cases[] = {
        {"just beyond the fish", lookingDownZ(6.5f), lyingAt(0, 0, 0), TakeAim::takes},
        {"touching the fish's front", lookingDownZ(5.4f), lyingAt(0, 0, 0), TakeAim::takes},
        {"beside the fish, out of the centre's line", lookingDownZ(5.0f), lyingAt(0.9f, 0, 0), TakeAim::offAim},
        {"in line, 8 from the eye", lookingDownZ(8.5f), lyingAt(0, 0, 0), TakeAim::tooFar},
        {"in line, far off", lookingDownZ(20.0f), lyingAt(0, 0, 0), TakeAim::tooFar},
        {"near but a little aside of the centre", lookingDownZ(6.5f, 0.2f), lyingAt(0, 0, 0), TakeAim::offAim},
        {"the edge of its sphere in line", lookingDownZ(6.5f, 0.07f), lyingAt(0, 0, 0), TakeAim::takes},
        {"behind the eye", lookingDownZ(-3.0f), lyingAt(0, 0, 0), TakeAim::none},
        {"out of the picture to the side", lookingDownZ(6.5f, 1.4f), lyingAt(0, 0, 0), TakeAim::none},
        {"carried", lookingDownZ(6.5f), carried, TakeAim::none},
        {"gone with the pyramid", lookingDownZ(6.5f), gone, TakeAim::none},
        // The mirror image below the floor (-y - 5) is picked as GL picks it.
        {"its mirror image in line and near", lookingDownZ(6.5f, 0.0f, 0.0f), lyingAt(0, -5, 0), TakeAim::takes},
    };
    for (const AimCase& aimCase : cases) {
        SCOPED_TRACE(aimCase.name);
        EXPECT_EQ(takeAimOf(aimCase.view, aimCase.bubble), aimCase.aim);
    }
}

TEST(TakeAim, ReachEndsWhereTheFishIsTwoUnitsBehind)
{
    // The pick's reach ends about 7.1 in front of the eye: a bubble of radius 0.5 straight ahead is
    // taken while its near side is within it.
    float lastTaken = 0.0f;
    for (float eyeZ = 1.0f; eyeZ < 12.0f; eyeZ += 0.05f)
        if (takeAimOf(lookingDownZ(eyeZ), lyingAt(0, 0, 0)) == TakeAim::takes) lastTaken = eyeZ;
    EXPECT_NEAR(lastTaken - 0.5f, 7.1f, 0.1f);
}

TEST(TakeAim, MissTextsSayWhy)
{
    EXPECT_STREQ(takeMissText(TakeAim::tooFar), "Swim closer to take the bubble");
    EXPECT_STREQ(takeMissText(TakeAim::offAim), "Aim the centre at the bubble to take it");
    EXPECT_STREQ(takeMissText(TakeAim::takes), "");
}
