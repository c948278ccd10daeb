// The asset groups the generator writes; each takes the output directory (models/).
#pragma once

#include <string>

void writeTerrain(const std::string& dir);
void writeSceneryMeshes(const std::string& dir);
void writeStone(const std::string& dir);  // stone.obj with its baked stone.jpg
void writeCan(const std::string& dir);    // can.obj with rust.jpg
void writeFishAssets(const std::string& dir);
void writeSceneTextures(const std::string& dir);
void writeCausticFrames(const std::string& dir);
void writeParticleSprites(const std::string& dir);
void writeSounds(const std::string& dir);  // 16-bit WAV files under sounds/
