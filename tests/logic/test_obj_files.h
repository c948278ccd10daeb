// Small helpers shared by the mesh and image tests that read real files and check error lines.
#pragma once

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

// The real-world test files no one here wrote (provenance in SOURCES.md there), relative to the
// repository root.
inline const std::filesystem::path realTestData = "tests/data/real";

inline std::set<std::string> fileNamesIn(const std::filesystem::path& directory)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

inline int countLines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }
