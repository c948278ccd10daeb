// The settings file: "key = value" lines, every key optional, read once at start and never written.
#pragma once

#include "core/settings.h"

#include <string>
#include <vector>

// Reads a settings file's text into settings. A line it cannot use changes nothing but its own key,
// which keeps its default, and gives one complaint naming the file (as fileName), the line and the key.
std::vector<std::string> readSettingsText(const std::string& text, const std::string& fileName,
                                          Settings& settings);
// Reads the file at path (UTF-8) into settings, with the complaints of readSettingsText. A missing or
// unreadable file is as good as an empty one.
std::vector<std::string> readSettingsFile(const std::string& path, Settings& settings);
