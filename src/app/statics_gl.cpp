// The game objects that live for the whole run, defined in one place, and the loading that fills
// them once the command line has been read: the seven scenery meshes, the keyframe list, the free
// bubble, then the pyramid (which seeds the random generator and draws the pyramid's colours).
#include "app/startup.h"

#include "assets/fish_animation.h"
#include "core/settings.h"
#include "game/carry_bubble.h"
#include "game/game_state.h"
#include "game/pyramid.h"
#include "render/scene.h"

Wavorin::ObjStruct terrainMesh;
Wavorin::ObjStruct cageMesh;
Wavorin::ObjStruct stoneMesh;
Wavorin::ObjStruct vulcanMesh;
Wavorin::ObjStruct picframeMesh;
Wavorin::ObjStruct canMesh;
Wavorin::ObjStruct grassMesh;
std::vector<Wavorin::ObjStruct> fishFrames;
GameState game;

void loadMeshesAndBuildPyramid()
{
    // Before the window exists: the skinned meshes keep texture name 0.
    terrainMesh = Wavorin::ObjStruct("models/terrain.obj");
    cageMesh = Wavorin::ObjStruct("models/cage.obj");
    stoneMesh = Wavorin::ObjStruct("models/stone.obj");
    vulcanMesh = Wavorin::ObjStruct("models/vulcan.obj");
    picframeMesh = Wavorin::ObjStruct("models/picframe.obj");
    canMesh = Wavorin::ObjStruct("models/can.obj");
    grassMesh = Wavorin::ObjStruct("models/grass.obj");
    game.pyramid.loadAndBuild(settings.gameRules);
}
