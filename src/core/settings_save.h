// Saving the settings changed on the options screen into the settings file, which stays the
// player's: comments, blank lines, unknown lines and their order are kept as they were.
#pragma once

#include "core/settings.h"

#include <string>
#include <vector>

// The file's text with each of the keys given set to its value in settings: every line of that key
// gets the new value in place of the old (keeping its spacing and any comment after it), and a key
// without a line is added at the end. Nothing else changes; line ends follow the file's own.
std::string settingsTextWithChanges(const std::string& text, const std::vector<std::string>& keys,
                                    const Settings& chosen);

// Saves the keys into the settings file at path, through a temporary file and a rename, into the file
// a link points to. A file the game refused to read at start, or cannot read now, is never saved
// over: the player's own text may hold more than the game understood. Gives "" when saved (or
// nothing was to be saved), else one line saying why not; the file is then as it was.
std::string saveSettingsFile(const std::string& path, const std::vector<std::string>& keys,
                             const Settings& chosen, bool refusedAtStart);
