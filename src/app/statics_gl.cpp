// The objects built before main, defined in one place so their construction order is fixed:
// the seven scenery meshes, the keyframe list, the free bubble, then the pyramid (which seeds the
// random generator and draws the pyramid's colours). They are destroyed in the reverse order.
#include "assets/fish_animation.h"
#include "game/carry_bubble.h"
#include "game/pyramid.h"
#include "render/scene.h"

Wavorin::ObjStruct terrainMesh("models/terrain.obj");
Wavorin::ObjStruct cageMesh("models/cage.obj");
Wavorin::ObjStruct stoneMesh("models/stone.obj");
Wavorin::ObjStruct vulcanMesh("models/vulcan.obj");
Wavorin::ObjStruct picframeMesh("models/picframe.obj");
Wavorin::ObjStruct canMesh("models/can.obj");
Wavorin::ObjStruct grassMesh("models/grass.obj");
std::vector<Wavorin::ObjStruct> fishFrames;
CarryBubble carryBubble;
Pyramid pyramid;
