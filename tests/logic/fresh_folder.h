// A new, empty folder under the system's temporary folder, that no other run or test shares.
#pragma once

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

inline std::filesystem::path makeFreshFolder(const std::string& prefix)
{
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / (prefix + std::to_string(random()));
        // Makes the folder only when nothing by that name exists yet.
        if (std::filesystem::create_directory(folder)) return folder;
    }
    throw std::runtime_error("no fresh folder for " + prefix);
}
