// The emitters' sprites: creating the four emitters with their textures, and drawing one emitter.
#pragma once

#include "game/particles.h"

void createParticleSystems();
void loadParticleTexture(ParticleSystem& emitter, const char* path);
void drawParticles(ParticleSystem& emitter);
// Fetches the point-parameter entry points through lookUp and checks the point-parameter and
// point-sprite extensions; false when anything is missing, and particles are then drawn as plain
// points (said once per run on standard error). Needs a current GL context.
bool fetchPointParameterEntryPoints(void* (*lookUp)(const char* name));
