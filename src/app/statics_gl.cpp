// The game's state for the whole run, defined here for the game, and the loading that fills the
// scenery and the game once the command line has been read: the seven scenery meshes, then the
// pyramid (which seeds the random generator and draws the pyramid's colours).
#include "app/startup.h"

#include "assets/scenery.h"
#include "core/settings.h"
#include "game/game_state.h"

GameState game;

void loadMeshesAndBuildPyramid()
{
    // Before the window exists: the skinned meshes keep texture name 0.
    scenery.terrainMesh = Wavorin::ObjStruct("models/terrain.obj");
    scenery.cageMesh = Wavorin::ObjStruct("models/cage.obj");
    scenery.stoneMesh = Wavorin::ObjStruct("models/stone.obj");
    scenery.vulcanMesh = Wavorin::ObjStruct("models/vulcan.obj");
    scenery.picframeMesh = Wavorin::ObjStruct("models/picframe.obj");
    scenery.canMesh = Wavorin::ObjStruct("models/can.obj");
    scenery.grassMesh = Wavorin::ObjStruct("models/grass.obj");
    game.pyramid.loadAndBuild(settings.gameRules);
}
