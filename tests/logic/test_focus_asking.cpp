// When a frame asks the window system for the focus.
#include "app/camera.h"

#include <gtest/gtest.h>

namespace {
FocusAnswer answerAt(float askedAtMs, bool hinted = false) { return {true, true, askedAtMs, hinted}; }

TEST(FocusAsking, TheFirstFrameAsksWhateverTheNews)
{
    for (const FocusNews news : {FocusNews::quiet, FocusNews::mayHaveChanged, FocusNews::unwatched})
        EXPECT_TRUE(focusAskedNow(FocusAnswer{}, news, 0.0f)) << static_cast<int>(news);
}

// With a watch the answer lasts until news comes, however long and whatever the window heard of
// itself: a playing frame then spends no round trip on the focus. Where nothing is told (Windows,
// or no connection for the watch) it is asked on the clock and at once after what the window heard of.
TEST(FocusAsking, OnNewsWhereToldElseOnTheClockAndOnHints)
{
    struct Case {
        const char* what;
        FocusAnswer kept;
        FocusNews news;
        float nowMs;
        bool asked;
    };
    const Case cases[] = {
        {"quiet, a moment later", answerAt(1000.0f), FocusNews::quiet, 1016.0f, false},
        {"quiet, long after", answerAt(1000.0f), FocusNews::quiet, 61000.0f, false},
        {"quiet after a click", answerAt(1000.0f, true), FocusNews::quiet, 1016.0f, false},
        {"quiet, the clock gone back", answerAt(1000.0f), FocusNews::quiet, 10.0f, false},
        {"news at once", answerAt(1000.0f), FocusNews::mayHaveChanged, 1000.0f, true},
        {"news a moment later", answerAt(1000.0f), FocusNews::mayHaveChanged, 1016.0f, true},
        {"untold, a frame later", answerAt(1000.0f), FocusNews::unwatched, 1016.0f, false},
        {"untold, just short of the interval", answerAt(1000.0f), FocusNews::unwatched,
         1000.0f + focusAskedEveryMs - 1.0f, false},
        {"untold, the interval on", answerAt(1000.0f), FocusNews::unwatched, 1000.0f + focusAskedEveryMs, true},
        {"untold, long after", answerAt(1000.0f), FocusNews::unwatched, 5000.0f, true},
        {"untold, a click a frame later", answerAt(1000.0f, true), FocusNews::unwatched, 1016.0f, true},
        {"untold, the clock gone back", answerAt(1000.0f), FocusNews::unwatched, 990.0f, true},
    };
    for (const Case& c : cases) EXPECT_EQ(focusAskedNow(c.kept, c.news, c.nowMs), c.asked) << c.what;
}
}  // namespace
