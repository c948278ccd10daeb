// A one-shot timer armed a relative number of milliseconds ahead and polled without waiting.
#pragma once

#include <cstdint>

// The system's timer object: a Linux timerfd or a Windows waitable-timer HANDLE, -1 when there is none.
struct OneShotTimer {
    std::intptr_t handle = -1;
};

OneShotTimer createOneShotTimer();
bool armOneShotTimer(OneShotTimer& timer, int milliseconds);
// True only when the timer has expired; a failed poll reports false.
bool pollOneShotTimer(const OneShotTimer& timer);
void releaseOneShotTimer(OneShotTimer& timer);
