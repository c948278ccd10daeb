// The game's course, driven by keys that act at once instead of being held: P pauses.
#pragma once

// P pauses and goes on again. Other keys, and any key with Ctrl, do nothing here.
void pressGameKey(unsigned char key, bool withCtrl, float nowMs);
