// The settings file: "key = value" lines, every key optional, read once at start and never written.
#pragma once

#include "core/settings.h"

#include <string>
#include <vector>

// Reads a settings file's bytes into settings. A line it cannot use changes nothing but its own key,
// which keeps its default, and gives one complaint naming the file (as fileName), the line and the key;
// past ten such lines one more says how many were left out. Bytes that are not text (decodeText) are
// refused whole in one complaint and change nothing.
std::vector<std::string> readSettingsText(const std::string& bytes, const std::string& fileName,
                                          Settings& settings);
// Reads the file at path (UTF-8) into settings, with the complaints of readSettingsText. A missing file,
// or a folder in its place, is as good as an empty one; one that is not a regular file, too long or
// unreadable is not read and gives one complaint.
std::vector<std::string> readSettingsFile(const std::string& path, Settings& settings);
