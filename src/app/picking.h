// Picking the free bubble: one whole frame through a one-pixel region around the click, its hit
// records worked out by the game.
#pragma once

#include "render/selection.h"

#include <cstdint>

// A square aspect and a very near near plane: the take test in processHits rests on this depth scale.
constexpr double pickFieldOfView = 60.0;
constexpr double pickAspect = 1.0;
constexpr double pickNear = 0.0001;
constexpr double pickFar = 1000.0;

void pickAt(int x, int y);
// The two halves around the pick frame: the pick projection at (x, y) and the game's own records,
// then the view projection back; endPickFrame fills the buffer given to beginPickFrame and returns
// the hit count (-1 when the records did not fit).
void beginPickFrame(int x, int y, std::uint32_t* buffer);
int endPickFrame();
// The pick projection alone: pushed on the projection stack, the modelview matrix left current;
// popped again.
void pushPickProjection(int x, int y);
void popPickProjection();
// Prints every hit record and takes the bubble when a record of name 10 or more lies near enough.
void processHits(int hitCount, const std::uint32_t* buffer);
// The take rule for one record of four words: the bubble's name, and near enough.
bool recordNamesBubble(const std::uint32_t* record);
bool recordTakesBubble(const std::uint32_t* record);
