// Point-sprite particle emitters: glow fountain, red sparks, smoke, and bubbles rising from the fish.
#pragma once

struct Particle {
    float position[3];
    float velocity[3];
    float birthTime;
    Particle* next;
};

struct ParticleSystem {
    unsigned texture = 0;
    Particle* activeList = nullptr;  // newest first
    Particle* freeList = nullptr;    // retired particles kept for reuse
    int activeCount = 0;
    float emitterTime = 0.0f;
    float lastEmission = 0.0f;
    float maxPointSize = 1.0f;
    int maxParticles = 1;
    int emitCount = 1;
    float emitInterval = 1.0f;
    float lifetime = 1.0f;
    float pointSize = 1.0f;
    float emitterPosition[3] = {0.0f, 0.0f, 0.0f};
    float startVelocity[3] = {0.0f, 0.0f, 0.0f};
    float acceleration[3] = {0.0f, 0.0f, 0.0f};
    float flowVelocity[3] = {0.0f, 0.0f, 0.0f};
    float spread = 1.0f;
    // Where point sprites are missing: the colour of the sprite's lit part, for plain points.
    float plainColour[3] = {1.0f, 1.0f, 1.0f};
};

// The settings one emitter is created with.
struct EmitterSettings {
    ParticleSystem** global;
    const char* imagePath;
    int maxParticles;
    int emitCount;
    float emitInterval;
    float lifetime;
    float pointSize;
    float position[3];  // ignored when startsAtFish
    bool startsAtFish;
    float startVelocity[3];
    float acceleration[3];
    float flowVelocity[3];
    float spread;
};

constexpr int emitterCount = 4;
// Glow, red sparks, smoke, bubbles: the order in which they are created.
extern const EmitterSettings emitterSettings[emitterCount];
// Copies the settings' numbers into the emitter; the fish position comes from the camera.
void applyEmitterSettings(ParticleSystem& emitter, const EmitterSettings& preset);

// Frees every particle the emitter holds, live or waiting, and leaves it empty.
void releaseParticles(ParticleSystem& emitter);
// A new game: every emitter empty and as created, its sprite image kept.
void restartParticles();
void updateParticles(ParticleSystem& emitter);
void randomUnitVector(float out[3]);
// The colour a plain point stands in for a sprite with: the mean of the image's texels at least half
// as bright as its brightest (the lit core, not the black surround), scaled so its brightest channel
// is full, since one plain point covers far fewer pixels than the overlapping sprites it replaces.
// rgb holds width x height tightly packed 8-bit texels; an all-black image gives white.
void plainPointColour(const unsigned char* rgb, int width, int height, float out[3]);
// A plain point's size in pixels for a sprite of that size: sprites shrink with distance and are
// soft at the edge, so a plain point is a fifth of the sprite, but never under 2 pixels.
float plainPointSize(float spriteSize);
// The frame's re-aiming of the bubble emitter at the fish: two random draws, fixed settings.
void aimBubbleEmitter(ParticleSystem& emitter, float x, float y, float z);
