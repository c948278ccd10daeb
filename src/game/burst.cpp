// The bursts of vanished groups: when they start, where their droplets fly and when they end.
#include "game/burst.h"

#include <algorithm>
#include <cmath>

namespace {
std::vector<Burst> bursts;

constexpr float flight = 0.9f;  // how far a droplet gets from the bubble's centre, in bubble spacings

bool emptied(const Wavorin::PyramidBubble& before, const Wavorin::PyramidBubble& after)
{
    return before.colour > 0 && after.colour == 0;
}

void addCentre(Burst& burst, const Wavorin::PyramidBubble& bubble)
{
    burst.centres.insert(burst.centres.end(), {bubble.x + pyramidSceneX, bubble.y, bubble.z});
}
}  // namespace

void burstWhereEmptied(const std::vector<Wavorin::PyramidBubble>& before,
                       const std::vector<Wavorin::PyramidBubble>& after, int colour, float nowMs)
{
    Burst burst;
    burst.colour = colour;
    burst.startMs = nowMs;
    const std::size_t kept = std::min(before.size(), after.size());
    for (std::size_t i = 0; i < kept; ++i)
        if (emptied(before[i], after[i])) addCentre(burst, after[i]);
    // The dropped bubble was appended with its colour; emptied, it went with its group.
    for (std::size_t i = kept; i < after.size(); ++i)
        if (after[i].colour == 0) addCentre(burst, after[i]);
    if (!burst.centres.empty()) bursts.push_back(std::move(burst));
}

void forgetFinishedBursts(float nowMs)
{
    bursts.erase(std::remove_if(bursts.begin(), bursts.end(),
                                [nowMs](const Burst& burst) { return nowMs - burst.startMs >= burstMilliseconds; }),
                 bursts.end());
}

const std::vector<Burst>& runningBursts() { return bursts; }

void burstDroplets(const Burst& burst, float nowMs, std::vector<Droplet>& droplets)
{
    droplets.clear();
    const float age = (nowMs - burst.startMs) / burstMilliseconds;
    if (age < 0.0f || age >= 1.0f) return;
    // Quick at first, slowing down as it goes, like a splash in water.
    const float reach = flight * (1.0f - (1.0f - age) * (1.0f - age));
    const float corner = 1.0f / std::sqrt(3.0f);
    for (std::size_t c = 0; c + 2 < burst.centres.size(); c += 3) {
        for (int d = 0; d < dropletsPerBubble; ++d) {
            // Towards the eight corners of a cube around the bubble.
            const float dx = (d & 1) != 0 ? corner : -corner;
            const float dy = (d & 2) != 0 ? corner : -corner;
            const float dz = (d & 4) != 0 ? corner : -corner;
            droplets.push_back({burst.centres[c] + reach * dx, burst.centres[c + 1] + reach * dy,
                                burst.centres[c + 2] + reach * dz, 1.0f - 0.6f * age, 1.0f - age});
        }
    }
}

void clearBursts() { bursts.clear(); }
