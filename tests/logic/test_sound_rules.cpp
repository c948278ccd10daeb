// Sound rules without a device: the group sound, fading with distance as the fog does, the listener
// taken from the camera, where the loops sound, and the player's volume and mute.
#include "audio/sound_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

TEST(SoundRules, LargerGroupsSoundFuller)
{
    const struct {
        int size;
        Sound expected;
    } cases[] = {{2, Sound::vanishSmall}, {3, Sound::vanishSmall}, {4, Sound::vanishMedium}, {7, Sound::vanishMedium},
                 {8, Sound::vanishLarge}, {385, Sound::vanishLarge}};
    for (const auto& c : cases) EXPECT_EQ(vanishSound(c.size), c.expected) << c.size << " bubbles";
}

TEST(SoundRules, DistanceFadesAsTheFogHidesThings)
{
    // The scene's fog is exponential-squared with density 0.05: what is left visible of a thing at d.
    for (float d : {0.0f, 5.0f, 10.0f, 20.0f, 30.0f, 45.0f}) {
        const float fogFactor = std::exp(-(0.05f * d) * (0.05f * d));
        EXPECT_NEAR(distanceGain(d), fogFactor, 1e-5f) << "at " << d;
    }
    EXPECT_FLOAT_EQ(distanceGain(0.0f), 1.0f);
    for (float d = 1.0f; d < 60.0f; d += 1.0f) EXPECT_LT(distanceGain(d), distanceGain(d - 1.0f)) << "at " << d;
    // The far volcano from the start (about 27 units) is still heard; past the fog's reach nothing is.
    EXPECT_GT(distanceGain(27.0f), 0.1f);
    EXPECT_LT(distanceGain(60.0f), 0.001f);
}

TEST(SoundRules, ListenerIsTheCameraLookingAtTheFish)
{
    Camera view;
    view.eye = {3.0f, 1.0f, 4.0f};
    view.centre = {3.0f, 1.0f, -2.0f};
    view.up = {0.0f, 1.0f, 0.0f};
    const Listener listener = listenerOf(view);
    EXPECT_FLOAT_EQ(listener.position.x, 3.0f);
    EXPECT_FLOAT_EQ(listener.position.z, 4.0f);
    EXPECT_FLOAT_EQ(listener.forward.x, 0.0f);
    EXPECT_FLOAT_EQ(listener.forward.z, -1.0f);
    EXPECT_FLOAT_EQ(listener.up.y, 1.0f);

    view.centre = {6.0f, 5.0f, 4.0f};  // 3 across, 4 up: a 3-4-5 direction
    const Listener turned = listenerOf(view);
    EXPECT_NEAR(turned.forward.x, 0.6f, 1e-6f);
    EXPECT_NEAR(turned.forward.y, 0.8f, 1e-6f);
    EXPECT_NEAR(turned.forward.z, 0.0f, 1e-6f);

    view.centre = view.eye;  // no direction at all: still a usable one
    const Listener blind = listenerOf(view);
    EXPECT_FLOAT_EQ(blind.forward.z, -1.0f);
}

TEST(SoundRules, LoopsSoundAtTheirVolcanoesAndAtTheFish)
{
    Camera view;
    view.centre = {7.0f, -1.0f, 2.0f};
    const Vec3f fountain = loopPosition(Sound::fountain, view);
    const Vec3f sparks = loopPosition(Sound::sparks, view);
    const Vec3f bubbles = loopPosition(Sound::fishBubbles, view);
    EXPECT_FLOAT_EQ(fountain.x, -2.0f);
    EXPECT_FLOAT_EQ(fountain.z, -15.0f);
    EXPECT_FLOAT_EQ(sparks.x, 22.0f);
    EXPECT_FLOAT_EQ(sparks.z, 15.0f);
    EXPECT_FLOAT_EQ(bubbles.x, 7.0f);
    EXPECT_FLOAT_EQ(bubbles.y, -1.0f);
    EXPECT_FLOAT_EQ(bubbles.z, 2.0f);
}

TEST(SoundRules, WorldSoundsFadeTheOthersDoNot)
{
    Camera view;
    const Listener listener = listenerOf(view);  // at (0, 0, 5)
    const Vec3f near = {0.0f, 0.0f, 3.0f}, far = {0.0f, 0.0f, -25.0f};
    for (int i = 0; i < soundCount; ++i) {
        const Sound sound = static_cast<Sound>(i);
        const float gain = soundKind(sound).gain;
        EXPECT_GT(gain, 0.0f);
        EXPECT_LE(gain, 1.0f);
        if (soundKind(sound).inWorld) {
            EXPECT_NEAR(voiceGain(sound, near, listener), gain * distanceGain(2.0f), 1e-6f) << i;
            EXPECT_NEAR(voiceGain(sound, far, listener), gain * distanceGain(30.0f), 1e-6f) << i;
        } else {
            EXPECT_FLOAT_EQ(voiceGain(sound, far, listener), gain) << i;
        }
    }
    // The sea and the win are heard alike everywhere; the rest belongs to a place.
    EXPECT_FALSE(soundKind(Sound::ambience).inWorld);
    EXPECT_FALSE(soundKind(Sound::win).inWorld);
    EXPECT_TRUE(soundKind(Sound::fountain).inWorld);
    EXPECT_TRUE(soundKind(Sound::take).inWorld);
}

TEST(SoundRules, TheLoopsAreTheLoopingSounds)
{
    int looping = 0;
    for (int i = 0; i < soundCount; ++i) looping += soundKind(static_cast<Sound>(i)).loops ? 1 : 0;
    EXPECT_EQ(looping, static_cast<int>(std::size(loopSounds)));
    for (Sound loop : loopSounds) EXPECT_TRUE(soundKind(loop).loops);
    for (int i = 0; i < soundCount; ++i)
        EXPECT_EQ(std::strncmp(soundKind(static_cast<Sound>(i)).path, "models/sounds/", 14), 0) << i;
}

TEST(SoundRules, VolumeAndMute)
{
    const struct {
        float volume;
        bool muted;
        float expected;
    } cases[] = {{1.0f, false, 1.0f}, {0.25f, false, 0.25f}, {0.0f, false, 0.0f}, {1.0f, true, 0.0f},
                 {0.6f, true, 0.0f},  {1.7f, false, 1.0f},   {-0.5f, false, 0.0f}};
    for (const auto& c : cases) {
        Settings chosen;
        chosen.volume = c.volume;
        chosen.muted = c.muted;
        EXPECT_FLOAT_EQ(masterGain(chosen), c.expected) << c.volume << (c.muted ? " muted" : "");
    }
    EXPECT_FLOAT_EQ(masterGain(Settings()), 1.0f);  // sound is on at full volume unless the player says otherwise
}
