// A group that vanishes, seen: for a moment droplets in the group's colour fly from where each of
// its bubbles stood.
#pragma once

#include "game/pyramid.h"

#include <vector>

constexpr float burstMilliseconds = 600.0f;
constexpr int dropletsPerBubble = 8;

struct Burst {
    int colour = 0;              // the group's colour type
    std::vector<float> centres;  // x, y, z in scene coordinates per bubble that went
    float startMs = 0.0f;
};

struct Droplet {
    float x, y, z;
    float size;   // a share of the droplet's full size, shrinking as it flies
    float alpha;  // fading out
};

// A burst where the drop that turned `before` into `after` emptied entries, the dropped bubble
// (appended after them) among them when it went too; none when nothing went.
void burstWhereEmptied(const std::vector<Wavorin::PyramidBubble>& before,
                       const std::vector<Wavorin::PyramidBubble>& after, int colour, float nowMs);
// Drops the bursts that are over at nowMs.
void forgetFinishedBursts(float nowMs);
// The bursts kept.
const std::vector<Burst>& runningBursts();
// Where a burst's droplets are at nowMs: none before it starts or after it ends.
void burstDroplets(const Burst& burst, float nowMs, std::vector<Droplet>& droplets);
void clearBursts();
