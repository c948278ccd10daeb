// One-shot timer on Linux timerfd, non-blocking so polling never waits.
#include "platform/oneshot_timer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>

namespace {
// A timer descriptor is created, armed, polled and released by its owner; when creation fails the
// handle is -1, so arming and polling return false and releasing closes nothing.
int fdOf(const OneShotTimer& timer) { return static_cast<int>(timer.handle); }
}  // namespace

OneShotTimer createOneShotTimer()
{
    OneShotTimer timer;
    timer.handle = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    return timer;
}

bool armOneShotTimer(OneShotTimer& timer, int milliseconds)
{
    if (timer.handle < 0) return false;
    itimerspec due{};
    due.it_value.tv_sec = milliseconds / 1000;
    // 1500 ms becomes 1 s plus 500000000 ns; tv_nsec must stay below a full second.
    due.it_value.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    if (due.it_value.tv_sec == 0 && due.it_value.tv_nsec == 0) due.it_value.tv_nsec = 1;  // zero would disarm
    return timerfd_settime(fdOf(timer), 0, &due, nullptr) == 0;
}

bool pollOneShotTimer(const OneShotTimer& timer)
{
    if (timer.handle < 0) return false;
    std::uint64_t expirations = 0;
    // Reading resets the expiration count, so one expiry yields true once; before it, the read
    // fails at once.
    return read(fdOf(timer), &expirations, sizeof expirations) == static_cast<ssize_t>(sizeof expirations) &&
           expirations > 0;
}

void releaseOneShotTimer(OneShotTimer& timer)
{
    if (timer.handle >= 0) close(fdOf(timer));
    timer.handle = -1;
}
