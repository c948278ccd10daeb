// The game's sound rules, apart from any device: which sound each event makes, where it sounds, how
// loud it is at the listener (fading with distance as the fog does), and the player's volume and mute.
#pragma once

#include "core/camera_pose.h"
#include "core/settings.h"

enum class Sound {
    ambience,     // the open sea, all round the listener
    fountain,     // the glow fountain's burble, at the first volcano
    sparks,       // the sparks' crackle, at the second volcano
    fishBubbles,  // the bubbles rising from the player's fish
    take,
    drop,
    vanishSmall,
    vanishMedium,
    vanishLarge,
    refused,
    trapdoor,
    freed,
    win,
};
constexpr int soundCount = static_cast<int>(Sound::win) + 1;

struct SoundKind {
    const char* path;  // under models/sounds/
    bool loops;
    bool inWorld;      // placed in the world: fades with distance and stops while the game is paused;
                       // otherwise it sounds at the listener, as the ambience and the win do
    float gain;        // its level in the mix
};
const SoundKind& soundKind(Sound sound);

// The loops that play from start to end, in the order they are started.
constexpr Sound loopSounds[] = {Sound::ambience, Sound::fountain, Sound::sparks, Sound::fishBubbles};

// A vanishing group sounds fuller the more bubbles it takes.
Sound vanishSound(int groupSize);

// The share of a sound's level left at a distance in world units: the fog's own factor for the
// scene's exponential-squared fog, so what fades from sight fades from hearing alike.
float distanceGain(float distance);

// The listener is the camera: its eye, looking at the fish, with the camera's up.
struct Listener {
    Vec3f position;
    Vec3f forward;  // of length 1
    Vec3f up;
};
Listener listenerOf(const Camera& camera);

// Where a loop sounds now: the volcanoes stand still, the fish's bubbles follow the fish.
Vec3f loopPosition(Sound loop, const Camera& camera);

// A sound's level at the listener before the player's volume: its gain, faded by distance when in the world.
float voiceGain(Sound sound, const Vec3f& position, const Listener& listener);
// The player's volume (0 to 1), nothing while muted.
float masterGain(const Settings& settings);
