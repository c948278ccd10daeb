// The game's course: pausing, the win, new games, the controls screen and the drop, driven by keys
// and clicks that act at once instead of being held.
#pragma once

// P pauses and goes on again; Enter or R start a new game at once after the win and ask first
// before it (Enter, R or Y then say yes, N no). Other keys, and any key with Ctrl, do nothing here.
void pressGameKey(unsigned char key, bool withCtrl, float nowMs);
// A click while carrying: the drop, then what it leads to: the bursts, the sounds, the one end step a
// drop takes, the next free bubble, and the cue when no column took the bubble (shown from nowMs).
void answerDropClick(float nowMs);
// F1: the controls screen on or off.
void toggleControls();
// Everything as at the program's start, in the same window: a new random pyramid, the bubble on
// the floor, the door shut, the fish caged, the camera, the animations, the particles and the
// bursts, the world's clock at zero, no pause by key and no question. The player's settings and
// the keys held stay as they are.
void startNewGame(float nowMs);
