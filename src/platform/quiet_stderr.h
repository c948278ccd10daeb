// Standard error sent nowhere for a while: sound libraries probing for a device print their own
// complaints there, where the game says it once, in its own words.
#pragma once

// Returns what restoreStandardError needs to put standard error back; -1 when it stayed as it was.
int silenceStandardError();
void restoreStandardError(int saved);
