// Whether the folder the game's meshes, images and sounds are read from is there: without it one line
// says so, in place of a line for each file that cannot be opened.
#pragma once

#include <string>

// The folder every asset path starts with, relative to the working folder.
constexpr const char* modelsFolder = "models";

// True when modelsFolder is not a folder; the first call then says so on stderr in one line that
// names the folder looked in. A loader that cannot open its file asks before it complains.
bool modelsFolderMissing();
// The line that says so, for the folder at that absolute path.
std::string missingModelsFolderLine(const std::string& absolutePath);
