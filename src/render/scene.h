// The scene pass: bubble, player fish, terrain, the fixed placements, the pyramid and the fog.
#pragma once

#include "assets/obj_struct.h"

// The static scenery meshes, defined with the other start-up statics.
extern Wavorin::ObjStruct terrainMesh;
extern Wavorin::ObjStruct cageMesh;
extern Wavorin::ObjStruct stoneMesh;
extern Wavorin::ObjStruct vulcanMesh;
extern Wavorin::ObjStruct picframeMesh;
extern Wavorin::ObjStruct canMesh;
extern Wavorin::ObjStruct grassMesh;

// causticsPass 0: textured pass (mirrored or plain); 1: the caustics pass.
void drawScene(int causticsPass);
void applyFog();
// The water's colour: the fog's, and the clear colour from the very first frame on.
void useWaterAsClearColour();
