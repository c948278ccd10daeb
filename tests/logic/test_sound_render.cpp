// The game's sound rendered into memory through OpenAL Soft's loopback device, judged by envelopes
// (never by bytes: two versions of the library do not mix identically): an event's sound starts when
// it is played, left and right follow the listener, distance lowers the level, mute silences and a
// paused game holds the world's sounds; the end of the game is heard once each.
#include "app/camera.h"
#include "app/keytable.h"
#include "audio/sound.h"
#include "game/game_state.h"
#include "game/pyramid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {
constexpr int rate = 44100;
// Below this level (-60 dB) is silence: the library dithers its 16-bit output.
constexpr double silence = 0.001;

struct Stereo {
    std::vector<double> left, right;
};

Stereo render(double seconds)
{
    const int frames = static_cast<int>(seconds * rate);
    std::vector<std::int16_t> interleaved(static_cast<std::size_t>(frames) * 2);
    renderSound(interleaved.data(), frames);
    Stereo out;
    for (int i = 0; i < frames; ++i) {
        out.left.push_back(interleaved[2 * i] / 32768.0);
        out.right.push_back(interleaved[2 * i + 1] / 32768.0);
    }
    return out;
}

double rms(const std::vector<double>& samples, std::size_t from = 0)
{
    double sum = 0;
    for (std::size_t i = from; i < samples.size(); ++i) sum += samples[i] * samples[i];
    return samples.size() > from ? std::sqrt(sum / static_cast<double>(samples.size() - from)) : 0.0;
}

double level(const Stereo& sound, std::size_t from = 0) { return std::hypot(rms(sound.left, from), rms(sound.right, from)); }

// The first frame louder than a whisper (-40 dB) in either ear, or -1.
long onset(const Stereo& sound)
{
    constexpr double whisper = 0.01;
    for (std::size_t i = 0; i < sound.left.size(); ++i)
        if (std::abs(sound.left[i]) > whisper || std::abs(sound.right[i]) > whisper) return static_cast<long>(i);
    return -1;
}

// The camera as the game starts it: the eye at (0, 0, 5) looking at the fish at the origin, along -z.
Camera lookingAlong(float dz)
{
    Camera camera;
    camera.eye = {0.0f, 0.0f, 5.0f};
    camera.centre = {0.0f, 0.0f, 5.0f + 5.0f * dz};
    return camera;
}

class RenderedSound : public ::testing::Test {
protected:
    void start(const std::vector<Sound>& loops)
    {
        ASSERT_TRUE(startRenderedSound(rate, loops)) << "no loopback device";
        updateSound(camera, settings, false);
    }
    void TearDown() override { stopSound(); }

    Camera camera = lookingAlong(-1.0f);
    Settings settings;
};
}  // namespace

TEST_F(RenderedSound, AnEventSoundsFromTheMomentItIsPlayed)
{
    start({});
    const Stereo before = render(0.3);
    EXPECT_EQ(onset(before), -1) << "sound before any event";
    playSound(Sound::take, camera.centre);
    const Stereo after = render(0.3);
    const long first = onset(after);
    ASSERT_GE(first, 0) << "the take made no sound";
    EXPECT_LT(first, rate / 100) << "the take began " << first << " frames late";
    // And it is a short sound: over after a second.
    render(1.0);
    EXPECT_EQ(onset(render(0.2)), -1);
}

TEST_F(RenderedSound, LeftAndRightFollowTheListenersView)
{
    start({});
    const Vec3f leftOfStart = {-4.0f, 0.0f, 5.0f};  // to the left of the eye looking along -z
    playSound(Sound::drop, leftOfStart);
    const Stereo facingAhead = render(0.4);
    EXPECT_GT(rms(facingAhead.left), 2.0 * rms(facingAhead.right));

    render(1.0);
    camera = lookingAlong(1.0f);  // turned round: the same place is now on the right
    updateSound(camera, settings, false);
    playSound(Sound::drop, leftOfStart);
    const Stereo turned = render(0.4);
    EXPECT_GT(rms(turned.right), 2.0 * rms(turned.left));
}

TEST_F(RenderedSound, DistanceLowersTheLevelAsTheFogDoes)
{
    start({});
    const float nearBy = 3.0f, farOff = 25.0f;
    playSound(Sound::drop, {0.0f, 0.0f, 5.0f - nearBy});
    const double nearLevel = level(render(0.4));
    render(1.0);
    playSound(Sound::drop, {0.0f, 0.0f, 5.0f - farOff});
    const double farLevel = level(render(0.4));
    ASSERT_GT(nearLevel, 0.01);
    const double expected = distanceGain(farOff) / distanceGain(nearBy);
    EXPECT_NEAR(farLevel / nearLevel, expected, 0.2 * expected);
}

TEST_F(RenderedSound, MuteSilencesAndVolumeScales)
{
    start({Sound::ambience, Sound::fountain});
    const Stereo full = render(0.5);
    const double fullLevel = level(full);
    ASSERT_GT(fullLevel, 0.01) << "the loops are silent";

    settings.muted = true;
    updateSound(camera, settings, false);
    const Stereo muted = render(0.5);
    // After the library's short fade, nothing but its dither in the last bit.
    EXPECT_LT(level(muted, rate / 10), silence);

    settings.muted = false;
    settings.volume = 0.5f;
    updateSound(camera, settings, false);
    render(0.1);
    const double halfLevel = level(render(0.5));
    EXPECT_NEAR(halfLevel / fullLevel, 0.5, 0.15);
}

TEST_F(RenderedSound, PauseHoldsTheWorldButNotTheSea)
{
    start({Sound::fountain});
    camera.eye = {-2.0f, -3.0f, -10.0f};  // five units from the fountain
    camera.centre = {-2.0f, -3.0f, -15.0f};
    updateSound(camera, settings, false);
    const double playing = level(render(0.5));
    ASSERT_GT(playing, 0.01);
    updateSound(camera, settings, true);
    EXPECT_LT(level(render(0.5), rate / 10), silence) << "the fountain went on while paused";
    updateSound(camera, settings, false);
    render(0.1);
    EXPECT_GT(level(render(0.5)), 0.5 * playing) << "the fountain did not come back";
    stopSound();

    start({Sound::ambience});
    updateSound(camera, settings, true);
    EXPECT_GT(level(render(0.5)), 0.01) << "the sea fell silent with the game";
}

TEST_F(RenderedSound, TheEndOfTheGameIsHeardOnceEach)
{
    start({});
    camera.eye = {9.0f, -2.5f, 9.0f};  // beside the cage, facing the caged fish
    camera.centre = {9.0f, -2.5f, 4.0f};
    updateSound(camera, settings, false);
    // X held down clears the pyramid, and clears it again every frame it stays down.
    game.pyramid = Pyramid{Pyramid::WithoutMeshes{}};
    clearKeyTable();
    pressCharacterKey('x', false);
    updateMovement();
    EXPECT_GT(level(render(0.5)), 0.01) << "the pyramid was cleared without a sound";
    render(4.0);
    updateMovement();
    EXPECT_LT(level(render(0.5)), silence) << "the win or the door sounded a second time";
    clearKeyTable();
    // The rule run on a copy, as the aiming aid tries a drop, is not heard even when it clears.
    Pyramid trial = Pyramid{Pyramid::WithoutMeshes{}}.ruleCopy();
    trial.clearPyramid();
    EXPECT_LT(level(render(0.5)), silence) << "a copy of the rule made a sound";

    // The door swings a degree a step; once it stands open the caged fish swims out.
    for (int step = 0; step < lastTrapdoorStep; ++step) game.pyramid.stepTrapdoor();
    EXPECT_LT(level(render(0.5)), silence) << "the fish swam out before the door was open";
    game.pyramid.stepTrapdoor();
    EXPECT_GT(level(render(0.5)), 0.01) << "the freed fish made no sound";
}
