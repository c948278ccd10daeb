// PLACEHOLDER: replaced by the game module.
#include "app/picking.h"
void processHits(int, const std::uint32_t*) {}
