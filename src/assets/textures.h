// The scene textures and the caustics frames, loaded once at start-up.
#pragma once

constexpr int sceneTextureCount = 7;
constexpr int firstCausticsFrame = 8;
constexpr int lastCausticsFrame = 23;

// 0 terrain, 1 wood, 2 stone, 3 mirror, 4 wood2, 5 rust, 6 grass.
extern unsigned sceneTextures[sceneTextureCount];
// Indexed by frame number 8..23; entries 0..7 stay unused.
extern unsigned causticTextures[lastCausticsFrame + 1];

extern const char* const sceneTextureFiles[sceneTextureCount];

void loadCausticTextures();
void loadSceneTextures();
