// The one-shot timer for the replay: never due. The game's end step arms it 50 ms ahead and polls at
// once, so it is due only when the process was held up in between; the replay takes the usual
// branch every time. Linked into the replay, it stands in for the platform's timer.
#include "platform/oneshot_timer.h"

OneShotTimer createOneShotTimer() { return OneShotTimer{}; }

bool armOneShotTimer(OneShotTimer&, int) { return true; }

bool pollOneShotTimer(const OneShotTimer&) { return false; }

void releaseOneShotTimer(OneShotTimer& timer) { timer.handle = -1; }
