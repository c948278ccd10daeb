// The start-up statics for the pure test binary: the game's state without reading any file.
#include "game/game_state.h"

GameState game{Pyramid{Pyramid::WithoutMeshes{}}, {}, {}, {}, {}};
