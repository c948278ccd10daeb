// The sound rules: the table of sounds, the group rule, the fog's fading and the listener's pose.
#include "audio/sound_rules.h"

#include "core/emitter_places.h"

#include <algorithm>
#include <cmath>

namespace {
// The density of the scene's exponential-squared fog.
constexpr float fogDensity = 0.05f;

// The sea and the volcanoes are a bed under the player's own sounds, which stand out clearly above it.
const SoundKind soundKinds[soundCount] = {
    {"models/sounds/ambience.wav", true, false, 0.25f},
    {"models/sounds/fountain.wav", true, true, 0.7f},
    {"models/sounds/sparks.wav", true, true, 0.7f},
    {"models/sounds/fish_bubbles.wav", true, true, 0.3f},
    {"models/sounds/take.wav", false, true, 1.0f},
    {"models/sounds/drop.wav", false, true, 0.9f},
    {"models/sounds/vanish_small.wav", false, true, 1.0f},
    {"models/sounds/vanish_medium.wav", false, true, 1.0f},
    {"models/sounds/vanish_large.wav", false, true, 1.0f},
    {"models/sounds/refused.wav", false, true, 0.8f},
    {"models/sounds/trapdoor.wav", false, true, 1.0f},
    {"models/sounds/freed.wav", false, true, 1.0f},
    {"models/sounds/win.wav", false, false, 0.8f},
};

Vec3f vectorOf(const float position[3]) { return {position[0], position[1], position[2]}; }
}  // namespace

const SoundKind& soundKind(Sound sound) { return soundKinds[static_cast<int>(sound)]; }

Sound vanishSound(int groupSize)
{
    if (groupSize >= 8) return Sound::vanishLarge;
    if (groupSize >= 4) return Sound::vanishMedium;
    return Sound::vanishSmall;
}

float distanceGain(float distance)
{
    const float depth = fogDensity * distance;
    return std::exp(-depth * depth);
}

Listener listenerOf(const Camera& view)
{
    const Vec3f towardFish = minus(view.centre, view.eye);
    // An eye on the fish itself has no direction of its own: keep looking along -z, as at the start.
    const Vec3f forward = length(towardFish) > 0.0f ? unit(towardFish) : Vec3f{0.0f, 0.0f, -1.0f};
    return {view.eye, forward, view.up};
}

Vec3f loopPosition(Sound loop, const Camera& view)
{
    switch (loop) {
    case Sound::fountain: return vectorOf(glowFountainPlace);
    case Sound::sparks: return vectorOf(sparksPlace);
    default: return view.centre;
    }
}

float voiceGain(Sound sound, const Vec3f& position, const Listener& listener)
{
    const SoundKind& kind = soundKind(sound);
    if (!kind.inWorld) return kind.gain;
    return kind.gain * distanceGain(length(minus(position, listener.position)));
}

float masterGain(const Settings& chosen)
{
    if (chosen.muted) return 0.0f;
    return std::clamp(chosen.volume, 0.0f, 1.0f);
}
