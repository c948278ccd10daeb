// A fixed linear congruential generator, so the same seed gives the same pyramid on every C library.
#include "game/random.h"

#include <ctime>

namespace {
unsigned long randomState = 1;
}

void seedRandom(unsigned seed) { randomState = seed; }

unsigned calendarSecond() { return static_cast<unsigned>(std::time(nullptr)); }

void seedRandomFromClock() { seedRandom(calendarSecond()); }

int drawRandom()
{
    randomState = (randomState * 1103515245UL + 12345UL) & 0xffffffffUL;
    return static_cast<int>((randomState / 65536UL) % 32768UL);
}
