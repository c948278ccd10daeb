// The overlay's texts: the bubble line and the frame-rate rule.
#include "render/overlay.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {
TEST(Overlay, BubbleLineShowsTheCount)
{
    const struct {
        int live;
        const char* text;
    } cases[] = {{385, "Bubbles left: 385"}, {0, "Bubbles left: 0"}, {INT_MIN, "Bubbles left: -2147483648"}};
    for (const auto& c : cases) {
        formatBubblesText(c.live);
        EXPECT_STREQ(bubblesText, c.text);
    }
}

TEST(Overlay, FrameRateUpdatesOnlyAfterMoreThanASecond)
{
    struct Case {
        const char* what;
        int lastTime, counted, now;
        const char* text;  // fpsText afterwards, starting empty
        int countAfter, lastTimeAfter;
    };
    const Case cases[] = {
        {"switched on at 100 s: one frame over the whole 100 s", 0, 0, 100000, "-> FPS:0.01", 0, 100000},
        {"switched on within the first second: still empty", 0, 0, 500, "", 1, 0},
        {"exactly 1000 ms is not enough", 0, 0, 1000, "", 1, 0},
        {"60 frames over 1001 ms", 0, 59, 1001, "-> FPS:59.94", 0, 1001},
        {"120 frames over two seconds", 100000, 119, 102000, "-> FPS:60.00", 0, 102000},
    };
    for (const Case& c : cases) {
        fpsText[0] = '\0';
        fpsLastTime = c.lastTime;
        fpsFrameCount = c.counted;
        countFrameForRate(c.now);
        EXPECT_STREQ(fpsText, c.text) << c.what;
        EXPECT_EQ(fpsFrameCount, c.countAfter) << c.what;
        EXPECT_EQ(fpsLastTime, c.lastTimeAfter) << c.what;
    }
}

TEST(Overlay, RateAfterTheFirstUpdateCoversOneInterval)
{
    fpsText[0] = '\0';
    fpsLastTime = 0;
    fpsFrameCount = 0;
    countFrameForRate(100000);
    // Then 30 frames, 40 ms apart: the update comes with the first frame past 1000 ms.
    std::string shown;
    for (int frame = 1; frame <= 30; ++frame) {
        countFrameForRate(100000 + 40 * frame);
        if (frame == 25) shown = fpsText;
    }
    EXPECT_EQ(shown, "-> FPS:0.01");
    EXPECT_STREQ(fpsText, "-> FPS:25.00");  // 26 frames over 1040 ms
    EXPECT_EQ(fpsLastTime, 101040);
    EXPECT_EQ(fpsFrameCount, 4);
}

TEST(Overlay, TheDropMissCueShowsForAWhileAfterAMissAndEndsWithADrop)
{
    hideDropMissCue();
    EXPECT_FALSE(dropMissCueShown(0.0f));
    showDropMissCue(5000.0f);
    const struct {
        float now;
        bool shown;
    } times[] = {{4999.0f, false}, {5000.0f, true}, {5000.0f + dropMissMilliseconds - 1.0f, true},
                 {5000.0f + dropMissMilliseconds, false}, {60000.0f, false}};
    for (const auto& at : times) EXPECT_EQ(dropMissCueShown(at.now), at.shown) << at.now;
    // Another miss starts it again; an accepted drop ends it at once.
    showDropMissCue(7000.0f);
    EXPECT_TRUE(dropMissCueShown(7000.0f + dropMissMilliseconds - 1.0f));
    hideDropMissCue();
    EXPECT_FALSE(dropMissCueShown(7001.0f));
}
}  // namespace
