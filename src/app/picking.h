// Picking the free bubble with a one-pixel GL selection frame around a click.
#pragma once

#include <cstdint>

constexpr int selectionBufferWords = 64;

void pickAt(int x, int y);
// The two halves around the selection frame: selection mode with the picking projection at (x, y),
// then back to rendering; endPickFrame returns the hit count (-1 when the buffer overflowed).
void beginPickFrame(int x, int y, std::uint32_t* buffer);
int endPickFrame();
// Prints every hit record and takes the bubble when a record of name 10 or more lies near enough.
void processHits(int hitCount, const std::uint32_t* buffer);
