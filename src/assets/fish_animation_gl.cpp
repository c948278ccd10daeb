// Loads the player fish's ten keyframes, each with its own decoded copy of the skin.
#include "assets/fish_animation.h"
#include "assets/scenery.h"

#include <array>

void loadFishAnimation()
{
    const std::array<Wavorin::ObjStruct, 10> built = {
        Wavorin::ObjStruct("models/animation/fish01.obj", Wavorin::fishSkin),
        Wavorin::ObjStruct("models/animation/fish02.obj", Wavorin::fishSkin),
        Wavorin::ObjStruct("models/animation/fish03.obj", Wavorin::fishSkin),
        Wavorin::ObjStruct("models/animation/fish04.obj", Wavorin::fishSkin),
        Wavorin::ObjStruct("models/animation/fish05.obj", Wavorin::fishSkin),
        Wavorin::ObjStruct("models/animation/fish06.obj", Wavorin::fishSkin),
        Wavorin::ObjStruct("models/animation/fish07.obj", Wavorin::fishSkin),
        Wavorin::ObjStruct("models/animation/fish08.obj", Wavorin::fishSkin),
        Wavorin::ObjStruct("models/animation/fish09.obj", Wavorin::fishSkin),
        Wavorin::ObjStruct("models/animation/fish10.obj", Wavorin::fishSkin),
    };
    // The copies share pixels and texture names with the built meshes, which go when this returns.
    scenery.fishFrames.insert(scenery.fishFrames.end(), built.begin(), built.end());
}
