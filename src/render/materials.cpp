// The scene's material colours, all zero until the loading sequence assigns them.
#include "render/materials.h"

Material fishMaterial = {};
Material sceneryMaterial = {};
