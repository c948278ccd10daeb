// PLACEHOLDER: replaced by the game module.
#include "app/picking.h"
void pickAt(int, int) {}
