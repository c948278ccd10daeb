// The one process-wide pseudo-random generator: draws 0..32767, seeded from the calendar time.
#pragma once

void seedRandom(unsigned seed);
// The calendar time in whole seconds, as the generator is seeded with it.
unsigned calendarSecond();
// Seeds with the current calendar time in whole seconds, so runs started in the same second repeat.
void seedRandomFromClock();
int drawRandom();

constexpr int randomMax = 32767;
