// A one-shot timer armed a relative number of milliseconds ahead and polled without waiting.
#pragma once

struct OneShotTimer {
    int fd = -1;
};

OneShotTimer createOneShotTimer();
bool armOneShotTimer(OneShotTimer& timer, int milliseconds);
// True only when the timer has expired; a failed poll reports false.
bool pollOneShotTimer(const OneShotTimer& timer);
void releaseOneShotTimer(OneShotTimer& timer);
