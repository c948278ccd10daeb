// PLACEHOLDER: replaced by the mesh module.
#include "assets/fish_animation.h"
void loadFishAnimation() {}
