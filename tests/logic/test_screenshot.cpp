// Screenshots: the pictures folder as xdg-user-dirs names it, the file's name by the time, the PNG
// the right way up, a second shot in the same second kept apart, and a folder that cannot be written.
#include "assets/image.h"
#include "assets/screenshot.h"
#include "platform/pictures_folder.h"

#include "logic/fresh_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace {
std::tm sampleTime()
{
    std::tm when{};
    when.tm_year = 2027 - 1900;
    when.tm_mon = 0;
    when.tm_mday = 3;
    when.tm_hour = 20;
    when.tm_min = 5;
    when.tm_sec = 9;
    return when;
}

// 3x2 pixels, bottom row first as GL reads them: bottom red, green, blue; top white, black, grey.
const unsigned char frame[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 128, 128, 128};
}  // namespace

TEST(PicturesFolder, FoundInUserDirsAsTheShellWouldReadIt)
{
    struct Case {
        const char* text;
        const char* folder;
    };
    const Case cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/me/Pictures"},
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/me/Bilder"},
        {"XDG_PICTURES_DIR=\"/data/photos/\"\r\n", "/data/photos"},
        {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/home/me/B"},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/me"},
        {"XDG_PICTURES_DIR=\"relative/pictures\"\n", ""},
        {"XDG_PICTURES_DIR=$HOME/Pictures\n", ""},
        {"# XDG_PICTURES_DIR=\"$HOME/Old\"\n", ""},
        {"XDG_PICTURES_DIRS=\"$HOME/Other\"\n", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(picturesFolderInUserDirs(c.text, "/home/me"), c.folder) << c.text;
    EXPECT_EQ(picturesFolderInUserDirs("XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", ""), "") << "no home, no folder";
}

TEST(PicturesFolder, TheEnvironmentThenUserDirsThenHomePictures)
{
#ifdef _WIN32
    // Windows names the Pictures known folder, whatever the environment says.
    const std::string folder = picturesFolder();
    EXPECT_FALSE(folder.empty());
    EXPECT_TRUE(fs::is_directory(fs::u8path(folder))) << folder;
#else
    const fs::path home = makeFreshFolder("reefward-home-");
    const std::string config = (home / "config").string();
    fs::create_directories(config);
    std::ofstream(config + "/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    const char* const saved[] = {"HOME", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR"};
    std::vector<std::string> before;
    for (const char* name : saved) before.push_back(std::getenv(name) != nullptr ? std::getenv(name) : "");
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("XDG_PICTURES_DIR", "/srv/shots", 1);
    EXPECT_EQ(picturesFolder(), "/srv/shots");
    setenv("XDG_PICTURES_DIR", "relative", 1);
    EXPECT_EQ(picturesFolder(), home.string() + "/Bilder") << "a relative folder is no folder";
    unsetenv("XDG_PICTURES_DIR");
    EXPECT_EQ(picturesFolder(), home.string() + "/Bilder");
    fs::remove(config + "/user-dirs.dirs");
    EXPECT_EQ(picturesFolder(), home.string() + "/Pictures");
    for (int i = 0; i < 3; ++i) {
        if (before[static_cast<std::size_t>(i)].empty()) unsetenv(saved[i]);
        else setenv(saved[i], before[static_cast<std::size_t>(i)].c_str(), 1);
    }
    fs::remove_all(home);
#endif
}

TEST(Screenshot, NamedByTheDateAndTime)
{
    EXPECT_EQ(screenshotFileName(sampleTime()), "reefward-2027-01-03-20-05-09.png");
}

TEST(Screenshot, SavesAPngTheRightWayUpAndKeepsTwoShotsApart)
{
    const fs::path pictures = makeFreshFolder("reefward-pictures-");
    const std::string first = saveScreenshot(pictures.string(), sampleTime(), 3, 2, frame);
    const fs::path expected = pictures / "Reefward" / "reefward-2027-01-03-20-05-09.png";
    EXPECT_EQ(first, "screenshot: " + (pictures.string() + "/Reefward/reefward-2027-01-03-20-05-09.png"));
    ASSERT_TRUE(fs::is_regular_file(expected));

    std::vector<unsigned char> bytes;
    {
        // Closed again before the folder goes: Windows removes no open file.
        std::ifstream file(expected, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    RgbImage image;
    std::string reason;
    ASSERT_TRUE(decodeImageRgb(bytes.data(), bytes.size(), IL_PNG, image, reason)) << reason;
    ASSERT_EQ(image.width, 3);
    ASSERT_EQ(image.height, 2);
    // A PNG decoded keeps its top row first: that must be the frame's top row.
    const std::vector<unsigned char> decoded(image.pixels.get(), image.pixels.get() + 18);
    const std::vector<unsigned char> topFirst = {255, 255, 255, 0, 0, 0, 128, 128, 128,
                                                 255, 0,   0,   0, 255, 0, 0, 0, 255};
    EXPECT_EQ(decoded, topFirst);

    const std::string second = saveScreenshot(pictures.string(), sampleTime(), 3, 2, frame);
    EXPECT_EQ(second, "screenshot: " + (pictures.string() + "/Reefward/reefward-2027-01-03-20-05-09-2.png"));
    EXPECT_EQ(fs::file_size(expected), bytes.size()) << "the first shot is kept";
    fs::remove_all(pictures);
}

TEST(Screenshot, AFolderThatCannotBeWrittenIsOneLine)
{
    const fs::path pictures = makeFreshFolder("reefward-pictures-");
    // A file where the Reefward folder should be.
    std::ofstream(pictures / "Reefward") << "in the way";
    const std::string line = saveScreenshot(pictures.string(), sampleTime(), 3, 2, frame);
    EXPECT_EQ(line.find("screenshot not saved: "), 0u) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << "one line";
    EXPECT_EQ(saveScreenshot("", sampleTime(), 3, 2, frame).find("screenshot not saved: "), 0u);
    fs::remove_all(pictures);
}
