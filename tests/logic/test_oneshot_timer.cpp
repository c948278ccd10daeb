// The end sequence's one-shot timer: not signalled right after arming, signalled once due.
#include "platform/oneshot_timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(OneShotTimer, SignalsOnlyAfterItsDelay)
{
    OneShotTimer timer = createOneShotTimer();
    ASSERT_GE(timer.fd, 0);
    ASSERT_TRUE(armOneShotTimer(timer, 50));
    EXPECT_FALSE(pollOneShotTimer(timer));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_TRUE(pollOneShotTimer(timer));
    releaseOneShotTimer(timer);
    EXPECT_EQ(timer.fd, -1);
}

TEST(OneShotTimer, AFailedTimerNeverReportsSignalled)
{
    OneShotTimer broken;  // never created
    EXPECT_FALSE(armOneShotTimer(broken, 50));
    EXPECT_FALSE(pollOneShotTimer(broken));
    releaseOneShotTimer(broken);
}
