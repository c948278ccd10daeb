// The start-up statics for the pure test binary: the same objects without reading any file.
#include "assets/fish_animation.h"
#include "game/carry_bubble.h"
#include "game/game_state.h"
#include "game/pyramid.h"

std::vector<Wavorin::ObjStruct> fishFrames;
GameState game{Pyramid{Pyramid::WithoutMeshes{}}, {}, {}, {}, {}};
