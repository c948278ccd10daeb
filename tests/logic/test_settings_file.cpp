// The settings file and its keys: good and bad lines, what each complaint names, a missing or
// unreadable file, and every key's default read back through its own reader.
#include "core/setting_keys.h"
#include "core/settings_file.h"

#include "logic/fresh_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {
bool sameSettings(const Settings& a, const Settings& b)
{
    return a.showFrameRate == b.showFrameRate && a.wireframe == b.wireframe &&
           a.frustumCulling == b.frustumCulling && a.transparencyOff == b.transparencyOff &&
           a.windowMode == b.windowMode && a.windowSize.width == b.windowSize.width &&
           a.windowSize.height == b.windowSize.height && a.mouseSensitivity == b.mouseSensitivity &&
           a.invertVerticalLook == b.invertVerticalLook && a.bubblePalette == b.bubblePalette &&
           a.textScale == b.textScale && a.multisampling == b.multisampling && a.volume == b.volume &&
           a.muted == b.muted && a.vsync == b.vsync && a.maxFps == b.maxFps;
}

struct FileCase {
    const char* what;
    const char* text;
    std::function<void(Settings&)> expected;  // applied to the defaults
    std::vector<std::string> complaints;
};
}  // namespace

TEST(SettingsFile, ReadsGoodLinesAndNamesEveryBadOne)
{
    const FileCase cases[] = {
        {"an empty file keeps every default", "", [](Settings&) {}, {}},
        {"comments and blank lines say nothing", "# my settings\n\n   ; also a comment\n\t\n", [](Settings&) {}, {}},
        {"every key at once",
         "window = windowed\nwindow-size = 800x600\nmouse-sensitivity = 2.5\ninvert-vertical-look = yes\n"
         "bubble-palette = colour-blind\ntext-scale = 1.5\nmultisampling = off\nvolume = 0.25\nmute = yes\n"
         "vsync = no\nmax-fps = 144\n",
         [](Settings& s) {
             s.windowMode = WindowMode::windowed;
             s.windowSize = {800, 600};
             s.mouseSensitivity = 2.5f;
             s.invertVerticalLook = true;
             s.bubblePalette = BubblePalette::colourBlind;
             s.textScale = 1.5f;
             s.multisampling = false;
             s.volume = 0.25f;
             s.muted = true;
             s.vsync = false;
             s.maxFps = 144;
         },
         {}},
        {"spaces, tabs, CR LF line ends, a byte-order mark and a comment after the value",
         "\xEF\xBB\xBF  window=WINDOWED \r\n\tmultisampling\t=\tNo # weak machine\r\nbubble-palette = Color-Blind",
         [](Settings& s) {
             s.windowMode = WindowMode::windowed;
             s.multisampling = false;
             s.bubblePalette = BubblePalette::colourBlind;
         },
         {}},
        {"the last of two lines for one key wins", "text-scale = 2\ntext-scale = 0.5\n",
         [](Settings& s) { s.textScale = 0.5f; }, {}},
        {"the ends of the ranges are good", "mouse-sensitivity = 0.1\ntext-scale = 4\nwindow-size = 160x16384\n",
         [](Settings& s) {
             s.mouseSensitivity = 0.1f;
             s.textScale = 4.0f;
             s.windowSize = {160, 16384};
         },
         {}},
        {"the frame cap's ends, and 0 after a cap takes it away again", "max-fps = 10\nmax-fps = 1000\n",
         [](Settings& s) { s.maxFps = 1000; }, {}},
        {"max-fps 0 is no cap", "max-fps = 30\nmax-fps = 0\n", [](Settings&) {}, {}},
        {"a frame cap below 10 names what it takes",
         "max-fps = 9\n", [](Settings&) {},
         {"settings.ini:1: max-fps: '9' is not 0 or a whole number from 10 to 1000; the default, 0, is used"}},
        {"a bad value keeps the default and the lines around it count",
         "text-scale = 2\nmouse-sensitivity = fast\nmultisampling = no\n",
         [](Settings& s) {
             s.textScale = 2.0f;
             s.multisampling = false;
         },
         {"settings.ini:2: mouse-sensitivity: 'fast' is not a number from 0.1 to 10; the default, 1, is used"}},
        {"a bad value after a good one for the same key goes back to the default",
         "mouse-sensitivity = 3\nmouse-sensitivity = 11\n", [](Settings&) {},
         {"settings.ini:2: mouse-sensitivity: '11' is not a number from 0.1 to 10; the default, 1, is used"}},
        {"an unknown key is left out", "volume-of-the-sea = 11\nwindow = windowed\n",
         [](Settings& s) { s.windowMode = WindowMode::windowed; },
         {"settings.ini:1: volume-of-the-sea: no such setting; it is left out"}},
        {"a line without '=' is left out", "fullscreen\n", [](Settings&) {},
         {"settings.ini:1: 'fullscreen' is not a 'key = value' line; it is left out"}},
        {"an empty value is bad", "window-size =\n", [](Settings&) {},
         {"settings.ini:1: window-size: '' is not WIDTHxHEIGHT, each side from 160 to 16384; the default, "
          "1024x768, is used"}},
        {"one complaint per bad line, in order",
         "window = tiny\ninvert-vertical-look = maybe\nbubble-palette = rainbow\n",
         [](Settings&) {},
         {"settings.ini:1: window: 'tiny' is not fullscreen or windowed; the default, fullscreen, is used",
          "settings.ini:2: invert-vertical-look: 'maybe' is not yes or no; the default, no, is used",
          "settings.ini:3: bubble-palette: 'rainbow' is not original or colour-blind; the default, original, is "
          "used"}},
        {"the display toggles have no keys", "wireframe = yes\n", [](Settings&) {},
         {"settings.ini:1: wireframe: no such setting; it is left out"}},
    };
    for (const FileCase& c : cases) {
        Settings read;
        const std::vector<std::string> complaints = readSettingsText(c.text, "settings.ini", read);
        Settings expected;
        c.expected(expected);
        EXPECT_TRUE(sameSettings(read, expected)) << c.what;
        EXPECT_EQ(complaints, c.complaints) << c.what;
    }
}

TEST(SettingsFile, RefusesValuesOutsideWhatEachKeyTakes)
{
    struct BadValue {
        const char* key;
        const char* value;
    };
    const BadValue cases[] = {
        {"mouse-sensitivity", "0.09"}, {"mouse-sensitivity", "10.01"}, {"mouse-sensitivity", "-1"},
        {"mouse-sensitivity", "1e0"},  {"mouse-sensitivity", "nan"},   {"mouse-sensitivity", "1,5"},
        {"mouse-sensitivity", "."},    {"mouse-sensitivity", "1.2.3"}, {"text-scale", "0.49"},
        {"text-scale", "4.5"},         {"text-scale", "+2"},           {"window-size", "800"},
        {"window-size", "800x"},       {"window-size", "x600"},        {"window-size", "159x600"},
        {"window-size", "800x16385"},  {"window-size", "800 x 600"},   {"window-size", "800x600x2"},
        {"window-size", "-800x600"},   {"window", "full"},             {"multisampling", "2"},
        {"multisampling", "y"},        {"bubble-palette", "colourblind"}, {"volume", "1.01"},
        {"volume", "-0.5"},            {"volume", "loud"},                {"mute", "maybe"},
        {"vsync", "sometimes"},        {"max-fps", "9"},                  {"max-fps", "1001"},
        {"max-fps", "60.5"},           {"max-fps", "-60"},                {"max-fps", "00"},
        {"max-fps", ""},               {"max-fps", "unlimited"},          {"max-fps", "100000"},
    };
    for (const BadValue& c : cases) {
        const SettingKey* key = findSettingKey(c.key);
        ASSERT_NE(key, nullptr) << c.key;
        Settings settings;
        EXPECT_FALSE(key->read(c.value, settings)) << c.key << " = " << c.value;
        EXPECT_TRUE(sameSettings(settings, Settings{})) << c.key << " = " << c.value << " changed a setting";
    }
}

TEST(SettingsFile, EveryKeyShowsItsDefaultAsItsReaderTakesIt)
{
    // Every key away from its default, with the first of these values it takes: a new key needs none
    // of its own here.
    const char* const candidates[] = {"yes", "no", "windowed", "640x480", "colour-blind", "0.5", "2", "60"};
    Settings changed;
    for (int i = 0; i < settingKeyCount; ++i) {
        const SettingKey& key = settingKeys[i];
        bool moved = false;
        for (const char* value : candidates) {
            Settings trial = changed;
            if (key.read(value, trial) && key.show(trial) != key.show(Settings{})) {
                changed = trial;
                moved = true;
                break;
            }
        }
        ASSERT_TRUE(moved) << key.name << " takes none of the test's values away from its default";
    }
    // The complaint names the default it shows, and a bad value goes back to the default through it.
    for (int i = 0; i < settingKeyCount; ++i) {
        const SettingKey& key = settingKeys[i];
        Settings settings = changed;
        EXPECT_TRUE(key.read(key.show(Settings{}), settings)) << key.name;
        Settings reset = changed;
        resetSetting(key, reset);
        EXPECT_TRUE(sameSettings(settings, reset)) << key.name;
        // The key's own setting changed back, and only that one.
        EXPECT_FALSE(sameSettings(settings, changed)) << key.name << " did not write its setting";
        EXPECT_EQ(key.show(settings), key.show(Settings{})) << key.name;
        for (int other = 0; other < settingKeyCount; ++other) {
            if (other == i) continue;
            EXPECT_EQ(settingKeys[other].show(settings), settingKeys[other].show(changed)) << key.name;
        }
    }
}

TEST(SettingsFile, AMissingOrUnreadableFileIsNoFile)
{
    const std::filesystem::path made = makeFreshFolder("reefward-settings-");
    const std::string folder = made.string();
    Settings settings;
    EXPECT_TRUE(readSettingsFile(folder + "/none.ini", settings).empty());
    EXPECT_TRUE(readSettingsFile("", settings).empty());
    // A folder where the file should be opens on some systems and fails on reading.
    EXPECT_TRUE(readSettingsFile(folder, settings).empty());
    EXPECT_TRUE(sameSettings(settings, Settings{}));

    const std::string path = folder + "/settings.ini";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("text-scale = 3\ntext-scale = huge\n", file);
    std::fclose(file);
    const std::vector<std::string> complaints = readSettingsFile(path, settings);
    ASSERT_EQ(complaints.size(), 1u);
    EXPECT_EQ(complaints[0], path + ":2: text-scale: 'huge' is not a number from 0.5 to 4; the default, 1, is used");
    EXPECT_EQ(settings.textScale, 1.0f);
    std::filesystem::remove_all(made);
}
