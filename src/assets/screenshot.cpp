// Encoding a frame with DevIL and putting it beside the player's other pictures.
#include "assets/screenshot.h"

#include "assets/image.h"
#include "platform/file_replace.h"

#include <IL/il.h>

#include <cstdio>
#include <filesystem>

std::string screenshotFileName(const std::tm& when)
{
    char name[64];
    std::snprintf(name, sizeof name, "reefward-%04d-%02d-%02d-%02d-%02d-%02d.png", when.tm_year + 1900,
                  when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
    return name;
}

std::vector<unsigned char> encodePng(int width, int height, const unsigned char* rgbBottomUp)
{
    if (width < 1 || height < 1) return {};
    initialiseDevil();
    ILuint name = 0;
    ilGenImages(1, &name);
    ilBindImage(name);
    std::vector<unsigned char> png;
    // DevIL keeps rows bottom first, as GL does, and turns them over for the file.
    if (ilTexImage(static_cast<ILuint>(width), static_cast<ILuint>(height), 1, 3, IL_RGB, IL_UNSIGNED_BYTE,
                   const_cast<unsigned char*>(rgbBottomUp))) {
        ilRegisterOrigin(IL_ORIGIN_LOWER_LEFT);
        // Room for the rows stored without compression, with deflate's and the headers' overhead.
        const std::size_t raw = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
        png.resize(raw + static_cast<std::size_t>(height) + raw / 100 + 65536);
        const ILuint written = ilSaveL(IL_PNG, png.data(), static_cast<ILuint>(png.size()));
        png.resize(written);
    }
    ilDeleteImages(1, &name);
    while (ilGetError() != IL_NO_ERROR) {
    }
    return png;
}

std::string saveScreenshot(const std::string& picturesFolder, const std::tm& when, int width, int height,
                           const unsigned char* rgbBottomUp)
{
    if (picturesFolder.empty()) return "screenshot not saved: this system names no pictures folder";
    const std::vector<unsigned char> png = encodePng(width, height, rgbBottomUp);
    if (png.empty()) return "screenshot not saved: the picture could not be encoded";
    const std::string folder = picturesFolder + "/Reefward/";
    const std::string name = screenshotFileName(when);
    std::string path = folder + name;
    // Two shots within one second each keep their own file.
    std::error_code error;
    for (int copy = 2; std::filesystem::exists(std::filesystem::u8path(path), error) && copy < 1000; ++copy)
        path = folder + name.substr(0, name.size() - 4) + "-" + std::to_string(copy) + ".png";
    const std::string problem = replaceFile(path, std::string(png.begin(), png.end()));
    if (!problem.empty()) return "screenshot not saved: " + problem;
    return "screenshot: " + path;
}
