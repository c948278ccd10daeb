// Where the player's settings file lives.
#pragma once

#include <string>

// The settings file's path in UTF-8: on Linux $XDG_CONFIG_HOME/reefward/settings.ini (~/.config when
// that is unset or not absolute), on Windows %APPDATA%\Reefward\settings.ini. Empty when the system
// names no such folder.
std::string settingsFilePath();
