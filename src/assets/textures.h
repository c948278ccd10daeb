// The scene textures and the caustics frames, loaded once at start-up.
#pragma once

constexpr int sceneTextureCount = 7;
constexpr int firstCausticsFrame = 8;
constexpr int lastCausticsFrame = 23;

extern const char* const sceneTextureFiles[sceneTextureCount];

void loadCausticTextures();
void loadSceneTextures();
