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

// causticsPass 0: textured pass (mirrored or plain); 1: the caustics pass. Draws only: the frame
// advances what the passes show.
void drawScene(int causticsPass);
// Whether the scene passes leave the pyramid out this frame (culling on and its sphere outside the
// frustum planes of the frame).
bool pyramidCulled();
void applyFog();
// The water's colour: the fog's, and the clear colour from the very first frame on.
void useWaterAsClearColour();
