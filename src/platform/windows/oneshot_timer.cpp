// One-shot timer on a Windows waitable timer, polled with a zero wait so polling never blocks.
#include "platform/oneshot_timer.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {
HANDLE handleOf(const OneShotTimer& timer) { return reinterpret_cast<HANDLE>(timer.handle); }
}  // namespace

OneShotTimer createOneShotTimer()
{
    OneShotTimer timer;
    // Auto-reset, so a poll that sees the expiry consumes it, as reading a timerfd does.
    const HANDLE handle = CreateWaitableTimerW(nullptr, FALSE, nullptr);
    if (handle != nullptr) timer.handle = reinterpret_cast<std::intptr_t>(handle);
    return timer;
}

bool armOneShotTimer(OneShotTimer& timer, int milliseconds)
{
    if (timer.handle == -1) return false;
    // Negative due times are relative, in 100 ns units; zero would mean an absolute time long past.
    LARGE_INTEGER due;
    due.QuadPart = milliseconds > 0 ? -10000LL * milliseconds : -1;
    return SetWaitableTimer(handleOf(timer), &due, 0, nullptr, nullptr, FALSE) != 0;
}

bool pollOneShotTimer(const OneShotTimer& timer)
{
    if (timer.handle == -1) return false;
    return WaitForSingleObject(handleOf(timer), 0) == WAIT_OBJECT_0;
}

void releaseOneShotTimer(OneShotTimer& timer)
{
    if (timer.handle != -1) CloseHandle(handleOf(timer));
    timer.handle = -1;
}
