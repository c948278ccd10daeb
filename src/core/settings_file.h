// The settings file: "key = value" lines, every key optional, read once at start; the options screen
// saves into it (core/settings_save.h).
#pragma once

#include "core/settings.h"

#include <cstddef>
#include <string>
#include <vector>

// The most a settings file may hold: far more than every key with a comment, far less than a mistake.
constexpr std::size_t longestSettingsFile = 64 * 1024;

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
// Whether the complaints of readSettingsFile say the file was refused whole (not text, too long,
// unreadable, not a regular file) rather than read with a bad line or two.
bool settingsFileRefused(const std::vector<std::string>& complaints);
