// Particle emitters: ageing, moving, emitting and recycling particles through each emitter's free list.
#include "game/particles.h"

#include "core/camera_pose.h"
#include "core/emitter_places.h"
#include "core/frame_clock.h"
#include "game/game_state.h"
#include "game/random.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <new>

// The glow fountain on the first volcano, sparks and smoke on the second, bubbles at the fish.
const EmitterSettings emitterSettings[emitterCount] = {
    {&game.glowEmitter, "models/particles/glowpart.bmp", 1000, 10, 0.07f, 4.0f, 50.0f,
     {glowFountainPlace[0], glowFountainPlace[1], glowFountainPlace[2]}, false,
     {0.0f, 7.0f, 0.0f}, {0.0f, -1.4f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.8f},
    {&game.redEmitter, "models/particles/redpart.bmp", 1000, 20, 0.07f, 1.7f, 50.0f,
     {sparksPlace[0], sparksPlace[1], sparksPlace[2]}, false,
     {0.0f, 4.0f, 0.0f}, {0.0f, -1.4f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.5f},
    {&game.smokeEmitter, "models/particles/smoke.bmp", 3000, 17, 0.06f, 15.0f, 50.0f,
     {sparksPlace[0], sparksPlace[1], sparksPlace[2]}, false,
     {0.0f, 3.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 0.0f}, 0.8f},
    {&game.bubbleEmitter, "models/particles/bubble.bmp", 5, 2, 0.5f, 7.0f, 35.0f, {0.0f, 0.0f, 0.0f}, true,
     {0.0f, 4.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 3.0f, 0.0f}, 1.4f},
};

namespace {
void copyVector(float target[3], const float source[3])
{
    for (int i = 0; i < 3; ++i) target[i] = source[i];
}

// A retired particle, or a fresh one when none is waiting; null only when memory runs out.
Particle* takeParticle(ParticleSystem& emitter)
{
    // The newest retired particle is taken first. Its old values are still in it, and a fresh one
    // comes uninitialised, so the caller must set every field.
    Particle* particle = emitter.freeList;
    if (particle != nullptr) {
        emitter.freeList = particle->next;
        return particle;
    }
    return new (std::nothrow) Particle;
}

void emit(ParticleSystem& emitter)
{
    // Stamped before the loop, so a burst cut short by the limit or by lack of memory still waits
    // a full interval before the next try.
    emitter.lastEmission = emitter.emitterTime;
    for (int i = 0; i < emitter.emitCount; ++i) {
        // The limit can drop below the live count, since aimBubbleEmitter redraws it; live
        // particles then stay until they age out. Smoke, at 17 per 0.06 s living 15 s, would
        // approach 4250, so its limit of 3000 can hold bursts back.
        if (emitter.activeCount >= emitter.maxParticles) continue;
        Particle* particle = takeParticle(emitter);
        if (particle == nullptr) return;
        particle->next = emitter.activeList;
        emitter.activeList = particle;
        float offset[3] = {0.0f, 0.0f, 0.0f};
        // With no spread the generator is left alone; otherwise each particle costs two draws from
        // the sequence that also colours the pyramid.
        if (emitter.spread != 0.0f) randomUnitVector(offset);
        for (int axis = 0; axis < 3; ++axis) {
            particle->velocity[axis] = emitter.startVelocity[axis] + offset[axis] * emitter.spread;
            particle->position[axis] = emitter.emitterPosition[axis];
        }
        particle->birthTime = emitter.emitterTime;
        ++emitter.activeCount;
    }
}
}  // namespace

// Advances the emitter's own clock, retires or moves the live particles, then emits, so new
// particles first move on the next call.
void updateParticles(ParticleSystem& emitter)
{
    const float dt = frameTime.frameDelta;
    emitter.emitterTime += dt;

    // link is the address of the pointer leading to the current particle, so the head of the list
    // is unlinked like any other entry.
    Particle** link = &emitter.activeList;
    while (*link != nullptr) {
        Particle* particle = *link;
        if (emitter.emitterTime - particle->birthTime >= emitter.lifetime) {
            *link = particle->next;
            // The active list must already bypass the particle here, because next now serves the
            // free list. link stays put: it already leads to the following particle.
            particle->next = emitter.freeList;
            emitter.freeList = particle;
            --emitter.activeCount;
            continue;
        }
        for (int axis = 0; axis < 3; ++axis) {
            float& velocity = particle->velocity[axis];
            // The two steps settle near flow plus acceleration: the glow, with -1.4 and no flow,
            // ends up falling at about 1.4 a second.
            velocity += emitter.acceleration[axis] * dt;
            // Relaxing toward the flow bounds the speed the acceleration would otherwise build up.
            velocity += (emitter.flowVelocity[axis] - velocity) * dt;
            particle->position[axis] += velocity * dt;
        }
        link = &particle->next;
    }

    // At most one burst a call, however long the frame was; time beyond the interval is not
    // carried over.
    if (emitter.emitterTime - emitter.lastEmission > emitter.emitInterval) emit(emitter);
}

void randomUnitVector(float out[3])
{
    // A uniform height and a uniform angle around the axis spread directions evenly over the sphere.
    const float z = 2.0f * (static_cast<float>(drawRandom()) / static_cast<float>(randomMax)) - 1.0f;
    // Gives the vector length 1. The draws 0 and randomMax give z = -1 and 1, where the radius is
    // 0.
    const float radius = std::sqrt(1.0f - z * z);
    const float angle = static_cast<float>(drawRandom()) / static_cast<float>(randomMax) * 6.283f - 3.1415f;
    out[0] = radius * std::cos(angle);
    out[1] = radius * std::sin(angle);
    out[2] = z;
}

void aimBubbleEmitter(ParticleSystem& emitter, float x, float y, float z)
{
    // Limit and burst size change every frame, so the bubbles rise in irregular bursts.
    emitter.maxParticles = drawRandom() % 8;
    // Either draw can be 0; a burst due in that frame then emits nothing but still uses up its
    // interval.
    emitter.emitCount = drawRandom() % 5;
    // These four values repeat the bubble row of emitterSettings, so a change made only there is
    // overwritten at the next call.
    emitter.emitInterval = 0.5f;
    emitter.lifetime = 7.0f;
    emitter.pointSize = 35.0f;
    emitter.spread = 1.4f;
    emitter.emitterPosition[0] = x;
    emitter.emitterPosition[1] = y;
    emitter.emitterPosition[2] = z;
}

void releaseParticles(ParticleSystem& emitter)
{
    // A particle is in one of the two lists, never both, so walking each once frees it exactly
    // once.
    for (Particle* list : {emitter.activeList, emitter.freeList}) {
        while (list != nullptr) {
            Particle* next = list->next;
            delete list;
            list = next;
        }
    }
    emitter.activeList = nullptr;
    emitter.freeList = nullptr;
    emitter.activeCount = 0;
}

void restartParticles()
{
    for (const EmitterSettings& preset : emitterSettings) {
        ParticleSystem* emitter = *preset.global;
        if (emitter == nullptr) continue;
        // Must come before the assignment below, which overwrites both list heads and would leak
        // the particles.
        releaseParticles(*emitter);
        // What loading the sprite gave stays: its texture, the point sizes GL allows, its colour.
        ParticleSystem fresh;
        fresh.texture = emitter->texture;
        fresh.maxPointSize = emitter->maxPointSize;
        std::copy(emitter->plainColour, emitter->plainColour + 3, fresh.plainColour);
        *emitter = fresh;
        applyEmitterSettings(*emitter, preset);
    }
}

void applyEmitterSettings(ParticleSystem& emitter, const EmitterSettings& preset)
{
    emitter.maxParticles = preset.maxParticles;
    emitter.emitCount = preset.emitCount;
    emitter.emitInterval = preset.emitInterval;
    emitter.lifetime = preset.lifetime;
    emitter.pointSize = preset.pointSize;
    // The camera's centre serves as the fish's position.
    const float fish[3] = {game.camera.centre.x, game.camera.centre.y, game.camera.centre.z};
    copyVector(emitter.emitterPosition, preset.startsAtFish ? fish : preset.position);
    copyVector(emitter.startVelocity, preset.startVelocity);
    copyVector(emitter.acceleration, preset.acceleration);
    copyVector(emitter.flowVelocity, preset.flowVelocity);
    emitter.spread = preset.spread;
}

void plainPointColour(const unsigned char* rgb, int width, int height, float out[3])
{
    const int texels = std::max(0, width) * std::max(0, height);
    int brightest = 0;
    for (int i = 0; i < texels * 3; ++i) brightest = std::max(brightest, static_cast<int>(rgb[i]));
    double sum[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < texels && brightest > 0; ++i) {
        const unsigned char* texel = rgb + 3 * i;
        // Doubling avoids a rounded half: with a brightest value of 200, a texel peaking at 100
        // counts and one at 99 does not.
        if (2 * std::max({texel[0], texel[1], texel[2]}) < brightest) continue;
        for (int c = 0; c < 3; ++c) sum[c] += texel[c];
    }
    // Sums have the same ratios as means, so no texel count is needed: 400, 100, 0 gives 1, 0.25,
    // 0.
    const double top = std::max({sum[0], sum[1], sum[2]});
    for (int c = 0; c < 3; ++c) out[c] = top > 0.0 ? static_cast<float>(sum[c] / top) : 1.0f;
}

// A sprite of 50 gives 10 pixels; anything under 10 gives 2.
float plainPointSize(float spriteSize) { return std::max(2.0f, spriteSize / 5.0f); }
