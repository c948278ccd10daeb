// PLACEHOLDER: replaced by the game module.
#include "game/carry_bubble.h"
void drawCarriedBubble() {}
void dropCarriedBubble() {}
