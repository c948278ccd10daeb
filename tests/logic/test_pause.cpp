// The pause: P, or the lost focus, stands the world's clock still, and nothing that moves with it
// takes a step; going on again counts one frame's time, not the pause's.
#include "app/camera.h"
#include "app/game_flow.h"
#include "app/keytable.h"
#include "assets/fish_animation.h"
#include "core/frame_clock.h"
#include "game/carry_bubble.h"
#include "game/game_state.h"
#include "game/particles.h"
#include "game/pyramid.h"
#include "render/caustics.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
constexpr float frameMs = 16.0f;

// Everything that moves with the world's clock.
struct Moving {
    Camera camera;
    int fishFrame;
    float fishTimer;
    int causticsFrame;
    float causticsTimer;
    float emitterTime;
    int particles;
    std::vector<float> particlePositions;
    int trapdoorAngle;
    double fishY;
    int liveBubbles;
    float worldTime;
};

bool operator==(const Moving& a, const Moving& b)
{
    const auto same = [](const Vec3f& p, const Vec3f& q) { return p.x == q.x && p.y == q.y && p.z == q.z; };
    return same(a.camera.eye, b.camera.eye) && same(a.camera.centre, b.camera.centre) &&
           a.camera.heading == b.camera.heading && a.fishFrame == b.fishFrame && a.fishTimer == b.fishTimer &&
           a.causticsFrame == b.causticsFrame && a.causticsTimer == b.causticsTimer &&
           a.emitterTime == b.emitterTime && a.particles == b.particles &&
           a.particlePositions == b.particlePositions && a.trapdoorAngle == b.trapdoorAngle && a.fishY == b.fishY &&
           a.liveBubbles == b.liveBubbles && a.worldTime == b.worldTime;
}

class Pause : public ::testing::Test {
protected:
    void SetUp() override
    {
        setPausedByKey(false, 0.0f);
        setPausedByFocus(false, 0.0f);
        clearKeyTable();
        game.camera = Camera{};
        game.carryBubble.x = -20.0f;  // out of the way of the swim probe
        fishAnimation.fishFrameIndex = 1;
        fishAnimation.fishFrameTimer = 0.0f;
        causticsAnimation.causticsFrame = 10;
        causticsAnimation.causticsTimer = 0.0f;
        applyEmitterSettings(emitter, emitterSettings[0]);
        savedPyramid = game.pyramid;
        game.pyramid = Pyramid{Pyramid::WithoutMeshes{}};
        frameTime.lastFrameTime = 0.0f;
        frameTime.frameDelta = 0.0f;
        now = 1000.0f;
        sampleFrameTime(now);
    }
    void TearDown() override
    {
        setPausedByKey(false, 0.0f);
        setPausedByFocus(false, 0.0f);
        clearKeyTable();
        game.pyramid = savedPyramid;
        game.camera = Camera{};
        releaseParticles(emitter);
    }

    // One frame in the frame driver's order: movement and the keyframes and caustics on the last
    // delta, the pyramid's end step, then the sample and the particles on the new one.
    void frame()
    {
        now += frameMs;
        updateMovement();
        stepFishAnimation();
        stepCausticsAnimation(frameTime.frameDelta);
        game.pyramid.advanceEndSequence();
        sampleFrameTime(now);
        updateParticles(emitter);
    }

    Moving moving() const
    {
        Moving m{game.camera, fishAnimation.fishFrameIndex, fishAnimation.fishFrameTimer, causticsAnimation.causticsFrame, causticsAnimation.causticsTimer, emitter.emitterTime,
                 emitter.activeCount, {}, game.pyramid.trapdoorAngle, game.pyramid.fishY, game.pyramid.countLiveBubbles(),
                 frameTime.worldTimeMs};
        for (const Particle* p = emitter.activeList; p != nullptr; p = p->next)
            m.particlePositions.insert(m.particlePositions.end(), p->position, p->position + 3);
        return m;
    }

    // Swimming, turning, the end sequence and the particles all under way.
    void setWorldGoing()
    {
        KeyTable['w'] = 1;
        KeyTable['a'] = 1;
        game.pyramid.clearPyramid();
        for (int i = 0; i < 30; ++i) frame();
        ASSERT_GT(emitter.activeCount, 0);
        ASSERT_GT(game.pyramid.trapdoorAngle, 0);
    }

    ParticleSystem emitter;
    Pyramid savedPyramid{Pyramid::WithoutMeshes{}};
    float now = 0.0f;
};

TEST_F(Pause, PStandsEveryMotionStillAtOnceAndPAgainGoesOnByOneFrame)
{
    setWorldGoing();
    pressGameKey('p', false, now + 5.0f);
    EXPECT_TRUE(worldStopped());
    // Even the frame in which the pause began moves nothing, though it runs on the last delta.
    EXPECT_EQ(frameTime.frameDelta, 0.0f);
    const Moving paused = moving();
    KeyTable['x'] = 1;  // X waits for the game to go on
    for (int i = 0; i < 600; ++i) {
        frame();
        EXPECT_EQ(frameTime.frameDelta, 0.0f);
    }
    EXPECT_TRUE(moving() == paused);
    EXPECT_EQ(game.pyramid.trapdoorAngle, paused.trapdoorAngle);

    KeyTable['x'] = 0;
    pressGameKey('P', false, now + 3.0f);
    EXPECT_FALSE(worldStopped());
    frame();
    // From the moment of going on to this frame's sample: 13 ms, not the ten seconds of the pause.
    EXPECT_FLOAT_EQ(frameTime.frameDelta, (frameMs - 3.0f) / 1000.0f);
    EXPECT_NEAR(frameTime.worldTimeMs, paused.worldTime + frameMs - 3.0f, 0.01f);
    frame();
    EXPECT_FLOAT_EQ(frameTime.frameDelta, frameMs / 1000.0f);
    const Moving going = moving();
    EXPECT_NE(going.camera.heading, paused.camera.heading);
    EXPECT_GT(going.trapdoorAngle, paused.trapdoorAngle);
    EXPECT_GT(going.emitterTime, paused.emitterTime);
}

TEST_F(Pause, TheLostFocusStandsItStillUntilItComesBackAndAPauseByPStaysUntilP)
{
    setWorldGoing();
    setPausedByFocus(true, now);
    const Moving unfocused = moving();
    for (int i = 0; i < 100; ++i) frame();
    EXPECT_TRUE(moving() == unfocused);
    setPausedByFocus(false, now);
    frame();
    EXPECT_FLOAT_EQ(frameTime.frameDelta, frameMs / 1000.0f);

    // P, then the focus goes and comes back: still paused until P.
    pressGameKey('p', false, now);
    setPausedByFocus(true, now);
    setPausedByFocus(false, now);
    const Moving paused = moving();
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_TRUE(worldStopped());
    EXPECT_TRUE(moving() == paused);
    pressGameKey('p', false, now);
    frame();
    EXPECT_FLOAT_EQ(frameTime.frameDelta, frameMs / 1000.0f);
}

TEST_F(Pause, XWaitsForTheGameToGoOn)
{
    pressGameKey('p', false, now);
    KeyTable['x'] = 1;
    frame();
    EXPECT_EQ(game.pyramid.countLiveBubbles(), pyramidBubbleCount);
    EXPECT_FALSE(game.pyramid.cleared);
    pressGameKey('p', false, now);
    frame();
    EXPECT_TRUE(game.pyramid.cleared);
}

TEST_F(Pause, OnlyPInEitherCasePauses)
{
    const struct {
        unsigned char key;
        bool withCtrl;
        bool pauses;
    } cases[] = {{'p', false, true}, {'P', false, true}, {'p', true, false}, {16, true, false}, {'o', false, false},
                 {'q', false, false}, {' ', false, false}};
    for (const auto& c : cases) {
        setPausedByKey(false, now);
        pressGameKey(c.key, c.withCtrl, now);
        EXPECT_EQ(frameTime.pausedByKey, c.pauses) << static_cast<int>(c.key) << (c.withCtrl ? " with Ctrl" : "");
    }
}
}  // namespace
