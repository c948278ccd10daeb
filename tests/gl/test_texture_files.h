// Test fixtures for the loaders: a temporary working directory with image files written by DevIL.
#pragma once

#include <IL/il.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

// Runs a test inside a fresh directory, so relative "models/..." paths reach its own files.
class TempWorkingDirectory : public testing::Test {
protected:
    void SetUp() override
    {
        previous = std::filesystem::current_path();
        directory = std::filesystem::temp_directory_path() / ("reefward_gl_" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory / "models" / "caustics");
        std::filesystem::create_directories(directory / "models" / "animation");
        std::filesystem::current_path(directory);
    }
    void TearDown() override
    {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(directory);
    }

    std::filesystem::path previous;
    std::filesystem::path directory;
};

// Pixels of a width x height picture: one colour, or a gradient when gradient is set.
inline std::vector<unsigned char> pictureBytes(int width, int height, unsigned char r, unsigned char g, unsigned char b,
                                               bool gradient = false)
{
    std::vector<unsigned char> bytes;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int step = gradient ? 20 * x + 7 * y : 0;
            bytes.push_back(static_cast<unsigned char>((r + step) % 256));
            bytes.push_back(static_cast<unsigned char>((g + 2 * step) % 256));
            bytes.push_back(b);
        }
    }
    return bytes;
}

// Saves an RGB picture as a BMP, JPEG or TIFF file through DevIL.
inline void writePicture(const std::string& path, ILenum type, int width, int height, std::vector<unsigned char> bytes)
{
    ilInit();
    ILuint name = 0;
    ilGenImages(1, &name);
    ilBindImage(name);
    ilTexImage(static_cast<ILuint>(width), static_cast<ILuint>(height), 1, 3, IL_RGB, IL_UNSIGNED_BYTE, bytes.data());
    ilEnable(IL_FILE_OVERWRITE);
    const bool saved = ilSave(type, path.c_str()) == IL_TRUE;
    ilDeleteImages(1, &name);
    ASSERT_TRUE(saved) << path;
}

inline void writeText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
