// The scene's light and material colours, all zero until the loading sequence assigns them.
#include "render/materials.h"

Lighting lighting = {};
