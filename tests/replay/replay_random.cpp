// The process-wide generator for the replay: the game's own generator, its draws recorded, and the
// calendar it is seeded from a fixed second moving on with the injected clock. Linked into the
// replay itself, it stands in for the game library's generator, which is then never linked.
#include "game/random.h"

#include "replay_hooks.h"

namespace {
// A fixed calendar second for the start (before main, when the pyramid is built, the clock reads 0).
constexpr unsigned long startSecond = 1797249668UL;
unsigned long randomState = 1;

std::vector<int>& recordedDraws()
{
    static std::vector<int> draws;
    return draws;
}
}  // namespace

void seedRandom(unsigned seed) { randomState = seed; }

void seedRandomFromClock()
{
    seedRandom(static_cast<unsigned>(startSecond + static_cast<unsigned long>(replayClockMs()) / 1000UL));
}

int drawRandom()
{
    randomState = (randomState * 1103515245UL + 12345UL) & 0xffffffffUL;
    const int draw = static_cast<int>((randomState / 65536UL) % 32768UL);
    recordedDraws().push_back(draw);
    return draw;
}

std::vector<int> takeRecordedDraws()
{
    std::vector<int> draws;
    draws.swap(recordedDraws());
    return draws;
}
