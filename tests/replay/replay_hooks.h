// What the replay's stand-ins for the game's clock-bound modules share with its driver.
#pragma once

#include <vector>

// The injected clock: milliseconds since start-up, a fixed step a frame.
int replayClockMs();
// The generator's draws since the last call, in order.
std::vector<int> takeRecordedDraws();
