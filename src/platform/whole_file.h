// Reading an open file to its end.
#pragma once

#include <cstdio>
#include <string>

// Appends the rest of the file to text and closes it; false when a read failed (a folder opens on
// Linux and fails only on reading).
bool readToEndAndClose(std::FILE* file, std::string& text);
