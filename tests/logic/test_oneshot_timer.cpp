// The end sequence's one-shot timer: not signalled right after arming, signalled once due, and only once.
#include "platform/oneshot_timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(OneShotTimer, SignalsOnlyAfterItsDelay)
{
    using Clock = std::chrono::steady_clock;
    OneShotTimer timer = createOneShotTimer();
    ASSERT_NE(timer.handle, -1);
    const Clock::time_point armed = Clock::now();
    ASSERT_TRUE(armOneShotTimer(timer, 50));
    EXPECT_FALSE(pollOneShotTimer(timer));
    bool signalled = false;
    while (!signalled && Clock::now() - armed < std::chrono::seconds(5)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        signalled = pollOneShotTimer(timer);
    }
    ASSERT_TRUE(signalled);
    // Windows counts a relative delay from its last clock tick, up to 16 ms before the arming.
    EXPECT_GE(Clock::now() - armed, std::chrono::milliseconds(50 - 16));
    EXPECT_FALSE(pollOneShotTimer(timer)) << "one expiry is reported once";
    releaseOneShotTimer(timer);
    EXPECT_EQ(timer.handle, -1);
}

TEST(OneShotTimer, AFailedTimerNeverReportsSignalled)
{
    OneShotTimer broken;  // never created
    EXPECT_FALSE(armOneShotTimer(broken, 50));
    EXPECT_FALSE(pollOneShotTimer(broken));
    releaseOneShotTimer(broken);
}
