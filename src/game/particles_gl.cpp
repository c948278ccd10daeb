// PLACEHOLDER: replaced by the effects module.
#include "game/particles.h"
void createParticleSystems() {}
void loadParticleTexture(ParticleSystem&, const char*) {}
void drawParticles(ParticleSystem&) {}
