// The scenery as loaded once at start-up: the fixed meshes, the player fish's keyframes, the textures.
#pragma once

#include "assets/obj_struct.h"
#include "assets/textures.h"

#include <vector>

// Written by the loading only (the meshes once the command line is read, the keyframes and the
// textures in the loading sequence); the passes and the fish animation read it.
struct Scenery {
    Wavorin::ObjStruct terrainMesh;
    Wavorin::ObjStruct cageMesh;
    Wavorin::ObjStruct stoneMesh;
    Wavorin::ObjStruct vulcanMesh;
    Wavorin::ObjStruct picframeMesh;
    Wavorin::ObjStruct canMesh;
    Wavorin::ObjStruct grassMesh;
    std::vector<Wavorin::ObjStruct> fishFrames;  // the player fish's ten keyframes
    // 0 terrain, 1 wood, 2 stone, 3 mirror, 4 wood2, 5 rust, 6 grass.
    unsigned sceneTextures[sceneTextureCount] = {};
    // Indexed by frame number 8..23; entries 0..7 stay unused.
    unsigned causticTextures[lastCausticsFrame + 1] = {};
};

extern Scenery scenery;
