// PLACEHOLDER: replaced by the effects module.
#include "game/particles.h"
ParticleSystem* glowEmitter = nullptr;
ParticleSystem* redEmitter = nullptr;
ParticleSystem* smokeEmitter = nullptr;
ParticleSystem* bubbleEmitter = nullptr;
void updateParticles(ParticleSystem&) {}
void randomUnitVector(float out[3]) { out[0] = 1.0f; out[1] = 0.0f; out[2] = 0.0f; }
void aimBubbleEmitter(ParticleSystem&, float, float, float) {}
