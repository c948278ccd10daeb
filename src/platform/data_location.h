// Where the game keeps what it keeps between runs: the game in progress and the bests.
#pragma once

#include <string>

// The game's data folder in UTF-8, ending in the system's separator: on Linux
// $XDG_DATA_HOME/reefward/ (~/.local/share/reefward/ when that is unset or not absolute), on Windows
// %APPDATA%\Reefward\. Empty when the system names no such folder.
std::string dataFolderPath();
