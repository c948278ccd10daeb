// Loading the pyramid's meshes (the caged fish with its skin) and building it.
#include "game/pyramid.h"

void Pyramid::loadAndBuild(const GameRules& gameRules)
{
    rules = gameRules;
    trapdoorMesh.loadObj("models/falltuer.obj");
    cagedFishMesh.loadTextured("models/fishMainChar.obj", "models/wavorin.bmp");
    rememberShutTrapdoor();
    seedAndBuildBubbles();
}
