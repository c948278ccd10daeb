// The game's course: pausing.
#include "app/game_flow.h"

#include "core/frame_clock.h"

namespace {
// A letter in either case; Ctrl's forms are other keys.
bool isLetter(unsigned char key, char lower) { return key == lower || key == lower - 'a' + 'A'; }
}  // namespace

void pressGameKey(unsigned char key, bool withCtrl, float nowMs)
{
    if (withCtrl) return;
    if (isLetter(key, 'p')) setPausedByKey(!pausedByKey, nowMs);
}
