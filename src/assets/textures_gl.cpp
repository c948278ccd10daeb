// PLACEHOLDER: replaced by the mesh module.
#include "assets/textures.h"
unsigned sceneTextures[sceneTextureCount] = {};
unsigned causticTextures[lastCausticsFrame + 1] = {};
const char* const sceneTextureFiles[sceneTextureCount] = {"models/terrain.jpg", "models/wood.jpg", "models/stone.jpg", "models/mirror.jpg", "models/wood2.jpg", "models/rust.jpg", "models/grass.jpg"};
void loadCausticTextures() {}
void loadSceneTextures() {}
