// The options screen in play: F10 (or the pad's Back) opens and closes it, the arrows, Enter and
// the pad move and change; closing saves the settings changed there, and only those.
#pragma once

#include "core/pad_mapping.h"

#include <string>

// Whether the file was refused whole at start: it is then never saved over. Written by main.
extern bool settingsFileRefusedAtStart;

bool optionsScreenOpen();
// Opens the screen over the game, paused, with the values in force; or closes it, saves and lets the
// game go on as it was (still paused if P had paused it). Tells the tests' channel "options open",
// then "options closed" and "settings saved" or why not.
void toggleOptionsScreen(float nowMs);
// Up (-1) or down (+1) the rows, wrapping round; tells the tests' channel "options on NAME".
void moveInOptions(int rows);
// The selected setting's value stepped right (+1) or left (-1); one that can apply at once does.
// Tells the tests' channel "options NAME = VALUE".
void changeInOptions(int direction);
// The pad while the screen is open: the left stick steps through rows and values, A changes as
// Enter, Back closes.
void padInOptions(const PadNudges& nudges, const PadPresses& presses, float nowMs);
