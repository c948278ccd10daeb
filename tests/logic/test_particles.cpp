// Particle emitters: emission, ageing, movement, recycling, the bubble emitter's re-aiming and the plain
// points that stand in for sprites.
#include "game/particles.h"

#include "core/frame_clock.h"
#include "game/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Test emitters release their particles; the game's never do.
struct TestEmitter {
    // Particles are allocated singly and linked into the system's lists, so the destructor has to
    // hand them back, even when an ASSERT leaves the test early.
    ParticleSystem system;
    ~TestEmitter() { releaseParticles(system); }
};

// Copies the links from front to back, so that tests can compare order as well as length. The
// const_cast lets the result be compared with the pointers pushParticle returns.
std::vector<Particle*> listed(const Particle* head)
{
    std::vector<Particle*> particles;
    for (const Particle* p = head; p != nullptr; p = p->next) particles.push_back(const_cast<Particle*>(p));
    return particles;
}

// A particle is on either the active or the free list, so the two lengths together count what has
// been allocated and not yet released.
int allocatedCount(const ParticleSystem& emitter)
{
    return static_cast<int>(listed(emitter.activeList).size() + listed(emitter.freeList).size());
}

void update(ParticleSystem& emitter, float dt)
{
    // updateParticles takes its time step from this global, so it must be set before the call. It
    // keeps its value until the next write.
    frameTime.frameDelta = dt;
    updateParticles(emitter);
}

// Puts a new particle at the front of the list whose head is passed by reference. It leaves
// activeCount alone, so a test that fills the active list must set the count itself.
Particle* pushParticle(Particle*& list, float birthTime, float y, float vy)
{
    Particle* particle = new Particle{{0.0f, y, 0.0f}, {0.0f, vy, 0.0f}, birthTime, list};
    list = particle;
    return particle;
}

// Each emitter as the game creates it: glow, red, smoke, bubble.
void configureAs(ParticleSystem& e, int emitter) { applyEmitterSettings(e, emitterSettings[emitter]); }
// Indices into emitterSettings, whose order they must follow.
constexpr int glow = 0, red = 1, smoke = 2, bubble = 3;
}  // namespace

TEST(Particles, EmissionFollowsTheIntervalLimitAndCount)
{
    struct EmissionCase {
        const char* what;
        std::vector<float> deltas;
        int maxParticles;
        int emitCount;
        int expectedActive;
        float expectedLastEmission;
    };
    // Interval 1.0 throughout.
    const EmissionCase cases[] = {
        {"nothing before the first emission", {0.5f, 0.5f}, 10, 3, 0, 0.0f},
        {"the first update past the interval emits", {0.5f, 0.5f, 0.25f}, 10, 3, 3, 1.25f},
        {"a zero delta emits nothing", {0.0f, 0.0f}, 10, 3, 0, 0.0f},
        {"one emission per update whatever the delta", {50.0f}, 10, 3, 3, 50.0f},
        {"the limit caps an emission", {2.0f}, 2, 3, 2, 2.0f},
        {"the limit caps later emissions", {2.0f, 2.0f, 2.0f}, 5, 3, 5, 6.0f},
        {"limit 0 emits nothing but still counts as an emission", {2.0f}, 0, 3, 0, 2.0f},
        {"count 0 emits nothing but still counts as an emission", {2.0f}, 10, 0, 0, 2.0f},
        {"a negative count emits nothing", {2.0f}, 10, -4, 0, 2.0f},
    };
    // Emission needs the time since the last one to exceed the interval: two steps of 0.5 reach
    // 1.0 and emit nothing, and the next 0.25 does. With limit 5 and count 3, three updates add 3,
    // then 2, then 0, yet the last emission still advances to 6.0.
    for (const EmissionCase& c : cases) {
        TestEmitter emitter;
        // Long enough that nothing expires during a case, so the count shows emission alone.
        emitter.system.lifetime = 100.0f;
        emitter.system.maxParticles = c.maxParticles;
        emitter.system.emitCount = c.emitCount;
        for (float dt : c.deltas) update(emitter.system, dt);
        EXPECT_EQ(emitter.system.activeCount, c.expectedActive) << c.what;
        // The counter is kept apart from the list, so both are checked; if they drifted apart, the
        // limit would be applied to a wrong number.
        EXPECT_EQ(static_cast<int>(listed(emitter.system.activeList).size()), c.expectedActive) << c.what;
        EXPECT_FLOAT_EQ(emitter.system.lastEmission, c.expectedLastEmission) << c.what;
    }
}

TEST(Particles, NewParticlesStartAtTheEmitterAndDoNotMoveInTheirOwnUpdate)
{
    TestEmitter emitter;
    ParticleSystem& e = emitter.system;
    e.emitCount = 4;
    e.maxParticles = 10;
    e.spread = 0.0f;
    const float position[3] = {1.5f, -3.0f, 7.25f};
    const float velocity[3] = {0.1f, 4.0f, -2.3f};
    std::copy(position, position + 3, e.emitterPosition);
    std::copy(velocity, velocity + 3, e.startVelocity);
    // A non-zero acceleration would show in the velocities below if new particles were moved in
    // the update that emits them.
    e.acceleration[1] = -1.4f;

    // Note the first number of the sequence, then start it again. If the update draws nothing, the
    // draw after it must return that same number.
    seedRandom(77);
    const int firstDraw = drawRandom();
    seedRandom(77);
    update(e, 1.5f);
    ASSERT_EQ(e.activeCount, 4);
    for (const Particle* p : listed(e.activeList)) {
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(p->position[axis], position[axis]);
            // Spread 0: exactly the start velocity, and no random number is drawn.
            EXPECT_EQ(p->velocity[axis], velocity[axis]);
        }
        // The emitter's clock started at 0 and advanced by 1.5 before the emission, so that is the
        // birth time.
        EXPECT_EQ(p->birthTime, 1.5f);
    }
    EXPECT_EQ(drawRandom(), firstDraw);
}

TEST(Particles, SpreadAddsARandomDirectionOfThatLength)
{
    TestEmitter emitter;
    ParticleSystem& e = emitter.system;
    e.emitCount = 50;
    e.maxParticles = 50;
    e.spread = 1.5f;
    e.startVelocity[1] = 4.0f;
    update(e, 2.0f);
    ASSERT_EQ(e.activeCount, 50);
    for (const Particle* p : listed(e.activeList)) {
        // Taking away the start velocity, which is 4 upwards and 0 on the other axes, leaves only
        // the random part, whose length must equal the spread.
        const float dx = p->velocity[0], dy = p->velocity[1] - 4.0f, dz = p->velocity[2];
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), 1.5f, 1e-4f);
    }
}

TEST(Particles, AgeingRetiresAtTheLifetimeAndMovesTheRest)
{
    struct AgeCase {
        const char* what;
        float birthTime;
        float dt;
        bool retired;
    };
    // Lifetime 1.0; the emitter clock stands at 0.5 before the update.
    const AgeCase cases[] = {
        {"younger than the lifetime lives and moves", 0.25f, 0.5f, false},
        {"an age equal to the lifetime retires", 0.0f, 0.5f, true},
        {"older than the lifetime retires", -3.0f, 0.5f, true},
        {"a zero delta neither ages nor moves", 0.25f, 0.0f, false},
    };
    // The clock advances before ages are taken. After a step of 0.5 it reads 1.0, so births at
    // 0.25, 0.0 and -3.0 give ages 0.75, 1.0 and 4.0, of which the last two retire.
    for (const AgeCase& c : cases) {
        TestEmitter emitter;
        ParticleSystem& e = emitter.system;
        // Keeps emission out of the way, so the list holds only the particle pushed by hand.
        e.emitInterval = 100.0f;
        e.emitterTime = 0.5f;
        e.lifetime = 1.0f;
        e.acceleration[1] = -1.0f;
        e.flowVelocity[1] = 2.0f;
        Particle* particle = pushParticle(e.activeList, c.birthTime, 10.0f, 4.0f);
        e.activeCount = 1;
        update(e, c.dt);
        if (c.retired) {
            EXPECT_EQ(e.activeList, nullptr) << c.what;
            EXPECT_EQ(e.activeCount, 0) << c.what;
            EXPECT_EQ(e.freeList, particle) << c.what;
        } else {
            ASSERT_EQ(e.activeList, particle) << c.what;
            EXPECT_EQ(e.activeCount, 1) << c.what;
            // Acceleration first, then the pull toward the flow, then the move with that velocity.
            const float accelerated = 4.0f - 1.0f * c.dt;
            // The pull closes a fraction dt of the gap to the flow. For dt 0.5 the velocity goes
            // from 4 to 3.5, then to 3.5 + (2 - 3.5) * 0.5 = 2.75, and the height becomes 11.375.
            // With dt 0 both stay as they were.
            const float settled = accelerated + (2.0f - accelerated) * c.dt;
            EXPECT_FLOAT_EQ(particle->velocity[1], settled) << c.what;
            EXPECT_FLOAT_EQ(particle->position[1], 10.0f + settled * c.dt) << c.what;
        }
    }
}

TEST(Particles, RetiringKeepsTheOthersInOrder)
{
    TestEmitter emitter;
    ParticleSystem& e = emitter.system;
    e.emitInterval = 100.0f;
    e.emitterTime = 5.0f;
    e.lifetime = 2.0f;
    // Each push goes to the front, so the list reads newest, expiring, middle, oldest. At clock
    // 5.0 their ages are 0.5, 2.0, 1.5 and 4.0, so with a lifetime of 2 one goes from the middle
    // and one from the end.
    Particle* oldest = pushParticle(e.activeList, 1.0f, 0.0f, 0.0f);
    Particle* middle = pushParticle(e.activeList, 3.5f, 0.0f, 0.0f);
    Particle* expiring = pushParticle(e.activeList, 3.0f, 0.0f, 0.0f);
    Particle* newest = pushParticle(e.activeList, 4.5f, 0.0f, 0.0f);
    e.activeCount = 4;
    update(e, 0.0f);
    EXPECT_EQ(listed(e.activeList), (std::vector<Particle*>{newest, middle}));
    // Each retired particle goes to the front of the free list, in the order they were met.
    EXPECT_EQ(listed(e.freeList), (std::vector<Particle*>{oldest, expiring}));
    EXPECT_EQ(e.activeCount, 2);
}

TEST(Particles, RetiredParticlesAreReusedBeforeAnyNewOne)
{
    struct ReuseCase {
        const char* what;
        int freeParticles;
        int maxParticles;
        int emitCount;
        int expectedAllocated;
        int expectedFree;
    };
    const ReuseCase cases[] = {
        {"one waiting, one emitted: no allocation", 1, 10, 1, 1, 0},
        {"two waiting, three emitted: one allocation", 2, 10, 3, 3, 0},
        {"three waiting, one emitted: two stay free", 3, 10, 1, 3, 2},
        {"limit 0 keeps the whole free list", 3, 0, 4, 3, 3},
    };
    // What is emitted is the smaller of the count and the room under the limit, taken from the
    // free list first. Two waiting and three wanted means one allocation and three particles in
    // all.
    for (const ReuseCase& c : cases) {
        TestEmitter emitter;
        ParticleSystem& e = emitter.system;
        e.maxParticles = c.maxParticles;
        e.emitCount = c.emitCount;
        e.lifetime = 100.0f;
        std::vector<Particle*> waiting;
        // Inserting at the beginning mirrors the push to the front, so waiting[0] is the head of
        // the free list.
        for (int i = 0; i < c.freeParticles; ++i) waiting.insert(waiting.begin(), pushParticle(e.freeList, 0.0f, 0.0f, 0.0f));
        update(e, 2.0f);
        EXPECT_EQ(allocatedCount(e), c.expectedAllocated) << c.what;
        EXPECT_EQ(static_cast<int>(listed(e.freeList).size()), c.expectedFree) << c.what;
        // The free list is taken from its front: the first taken ends up deepest in the active list.
        const std::vector<Particle*> active = listed(e.activeList);
        // With limit 0 nothing becomes active, so this is 0 and the loop below does not run.
        const int reused = std::min(c.freeParticles, static_cast<int>(active.size()));
        for (int i = 0; i < reused; ++i) EXPECT_EQ(active[active.size() - 1 - i], waiting[i]) << c.what;
    }
}

TEST(Particles, VelocitiesSettle)
{
    struct SettleCase {
        const char* what;
        int emitter;
        float expectedVerticalSpeed;
    };
    const SettleCase cases[] = {
        {"glow sinks", glow, -1.4f},
        {"red sparks sink", red, -1.4f},
        {"smoke rises", smoke, 2.0f},
        {"bubbles rise", bubble, 3.0f},
    };
    for (const SettleCase& c : cases) {
        TestEmitter emitter;
        ParticleSystem& e = emitter.system;
        configureAs(e, c.emitter);
        // Set after configureAs so that the preset cannot replace them. The first update emits one
        // burst, and the 20 seconds that follow bring neither another emission nor an expiry.
        e.lifetime = 1000.0f;
        e.emitInterval = 1000.0f;
        update(e, 1000.5f);
        ASSERT_GT(e.activeCount, 0) << c.what;
        for (int i = 0; i < 20 * 60; ++i) update(e, 1.0f / 60.0f);
        for (const Particle* p : listed(e.activeList)) {
            // Repeated steps settle at flow + acceleration * (1 - dt), which the tolerance allows
            // for. The start velocity and spread fade by about e every second, so after 20 seconds
            // nothing of them is visible.
            EXPECT_NEAR(p->velocity[1], c.expectedVerticalSpeed, 0.05f) << c.what;
            EXPECT_NEAR(p->velocity[0], 0.0f, 0.01f) << c.what;
            EXPECT_NEAR(p->velocity[2], 0.0f, 0.01f) << c.what;
        }
    }
}

TEST(Particles, SmokeNeverExceedsItsLimit)
{
    TestEmitter emitter;
    configureAs(emitter.system, smoke);
    int peak = 0;
    // One minute at 60 updates a second, with the peak taken after each so that a brief excess
    // would be seen.
    for (int i = 0; i < 60 * 60; ++i) {
        update(emitter.system, 1.0f / 60.0f);
        peak = std::max(peak, emitter.system.activeCount);
    }
    // Emission outpaces expiry, so the limit is really reached and held.
    EXPECT_EQ(peak, 3000);
    EXPECT_EQ(static_cast<int>(listed(emitter.system.activeList).size()), emitter.system.activeCount);
}

TEST(Particles, LongRunsAllocateNoMoreThanTheLiveMaximum)
{
    TestEmitter emitters[4];
    int peak[4] = {};
    seedRandom(2026);
    // Uneven frame times, with an occasional stall.
    const float deltas[] = {1.0f / 60.0f, 1.0f / 30.0f, 0.021f, 0.5f, 1.0f / 60.0f, 0.0f};
    for (int i = 0; i < 4; ++i) configureAs(emitters[i].system, i);
    for (int step = 0; step < 100000; ++step) {
        frameTime.frameDelta = deltas[step % 6];
        for (int i = 0; i < 4; ++i) {
            updateParticles(emitters[i].system);
            peak[i] = std::max(peak[i], emitters[i].system.activeCount);
        }
        // Aiming draws a new limit each step, so the bubble limit can fall below the number
        // already alive. The next update has to cope with having no room.
        aimBubbleEmitter(emitters[3].system, 1.0f, 2.0f, 3.0f);
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_GT(peak[i], 0) << "emitter " << i;
        // Allocation is allowed only when the free list is empty, so the total equals the most
        // ever alive. As the peak is read after each update, equality also rules out a higher
        // number midway through one.
        EXPECT_EQ(allocatedCount(emitters[i].system), peak[i]) << "emitter " << i;
    }
}

TEST(Particles, RandomUnitVectorIsAUniformDirectionFromTwoDraws)
{
    seedRandom(12345);
    const int u = drawRandom();
    const int v = drawRandom();
    const int third = drawRandom();
    seedRandom(12345);
    float direction[3];
    randomUnitVector(direction);
    EXPECT_EQ(drawRandom(), third);
    // The first draw sets the height evenly from -1 to 1 and the second the angle around the axis.
    // Equal bands of height have equal area on a sphere, which makes the direction uniform.
    EXPECT_FLOAT_EQ(direction[2], 2.0f * (static_cast<float>(u) / 32767.0f) - 1.0f);
    EXPECT_NEAR(std::atan2(direction[1], direction[0]), static_cast<float>(v) / 32767.0f * 6.283f - 3.1415f, 1e-4f);

    double sum[3] = {};
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        randomUnitVector(direction);
        const float length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] +
                                       direction[2] * direction[2]);
        ASSERT_NEAR(length, 1.0f, 1e-5f);
        for (int axis = 0; axis < 3; ++axis) sum[axis] += direction[axis];
    }
    // One component of a uniform direction has a deviation of about 0.577, so the mean of 20000
    // strays by about 0.004. The tolerance is nearly five times that.
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(sum[axis] / draws, 0.0, 0.02) << "axis " << axis;
}

TEST(Particles, AimingTheBubbleEmitterDrawsLimitThenCount)
{
    seedRandom(99);
    const int first = drawRandom();
    const int second = drawRandom();
    seedRandom(99);
    ParticleSystem e;
    aimBubbleEmitter(e, 4.0f, -1.0f, 2.5f);
    // The limit falls in 0 to 7 and the count in 0 to 4, so either may be 0 and emit nothing.
    // Swapping the two draws would change both values for a given seed.
    EXPECT_EQ(e.maxParticles, first % 8);
    EXPECT_EQ(e.emitCount, second % 5);
    EXPECT_EQ(e.emitInterval, 0.5f);
    EXPECT_EQ(e.lifetime, 7.0f);
    EXPECT_EQ(e.pointSize, 35.0f);
    EXPECT_EQ(e.spread, 1.4f);
    EXPECT_EQ(e.emitterPosition[0], 4.0f);
    EXPECT_EQ(e.emitterPosition[1], -1.0f);
    EXPECT_EQ(e.emitterPosition[2], 2.5f);
}

TEST(PlainPoints, TakeTheSpritesLitCoreAtFullBrightnessAndAFifthOfItsSize)
{
    struct Case {
        const char* what;
        std::vector<unsigned char> texels;  // 8-bit RGB, one row
        float expected[3];
    };
    const Case cases[] = {
        {"one lit texel in black", {0, 0, 0, 40, 80, 20, 0, 0, 0}, {0.5f, 1.0f, 0.25f}},
        {"dim texels below half the brightest are left out",
         {100, 0, 0, 0, 0, 200, 0, 0, 40}, {0.5f, 0.0f, 1.0f}},
        {"a core of two texels is averaged", {0, 0, 200, 0, 200, 200}, {0.0f, 0.5f, 1.0f}},
        {"an all-black image gives white", {0, 0, 0, 0, 0, 0}, {1.0f, 1.0f, 1.0f}},
    };
    // The core's colours are added up and scaled so that the largest channel becomes 1. In the
    // second case 100 is exactly half of 200 and counts, while 40 does not: (100, 0, 200) / 200
    // gives 0.5, 0, 1.
    for (const Case& c : cases) {
        // Starts outside the valid range, so a channel left unwritten fails the comparison.
        float colour[3] = {-1.0f, -1.0f, -1.0f};
        plainPointColour(c.texels.data(), static_cast<int>(c.texels.size() / 3), 1, colour);
        for (int channel = 0; channel < 3; ++channel) EXPECT_FLOAT_EQ(colour[channel], c.expected[channel]) << c.what;
    }
    EXPECT_EQ(plainPointSize(50.0f), 10.0f);
    EXPECT_EQ(plainPointSize(35.0f), 7.0f);
    // A fifth of 5 would be 1, so this shows the lower bound of 2.
    EXPECT_EQ(plainPointSize(5.0f), 2.0f);
}
