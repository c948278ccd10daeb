// The settings file and its keys: good and bad lines, what each complaint names, a missing or
// unreadable file, and every key's default read back through its own reader.
#include "core/setting_keys.h"
#include "core/settings_file.h"

#include "logic/fresh_folder.h"
#include "logic/whole_settings.h"
#include "logic/wrong_kind_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {
struct FileCase {
    const char* what;
    std::string text;  // the file's bytes
    std::function<void(Settings&)> expected;  // applied to the defaults
    std::vector<std::string> complaints;
};

// The settings and complaints the case expects; every complaint one line without raw control bytes.
void expectFileCase(const FileCase& c)
{
    Settings read;
    const std::vector<std::string> complaints = readSettingsText(c.text, "settings.ini", read);
    Settings expected;
    c.expected(expected);
    EXPECT_EQ(settingsAsShown(read), settingsAsShown(expected)) << c.what;
    EXPECT_EQ(complaints, c.complaints) << c.what;
    for (const std::string& complaint : complaints)
        EXPECT_EQ(complaint.find_first_of(std::string("\n\r\0\x1B\x07", 5)), std::string::npos) << c.what;
}
}  // namespace

TEST(SettingsFile, ReadsGoodLinesAndNamesEveryBadOne)
{
    const FileCase cases[] = {
        {"an empty file keeps every default", "", [](Settings&) {}, {}},
        {"comments and blank lines say nothing", "# my settings\n\n   ; also a comment\n\t\n", [](Settings&) {}, {}},
        {"every key at once",
         "window = windowed\nwindow-size = 800x600\nmouse-sensitivity = 2.5\ninvert-vertical-look = yes\n"
         "bubble-palette = colour-blind\ntext-scale = 1.5\nmultisampling = off\nvolume = 0.25\nmute = yes\n"
         "bubble-colours = 4\nnew-bubble-colour = On-Pyramid\n"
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
             s.gameRules = {4, NewBubbleColour::onPyramid};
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
    for (const FileCase& c : cases) expectFileCase(c);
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
        {"bubble-colours", "2"},       {"bubble-colours", "7"},           {"bubble-colours", "4.0"},
        {"bubble-colours", "04"},      {"bubble-colours", ""},            {"new-bubble-colour", "pyramid"},
        {"new-bubble-colour", "on pyramid"},
        {"vsync", "sometimes"},        {"max-fps", "9"},                  {"max-fps", "1001"},
        {"max-fps", "60.5"},           {"max-fps", "-60"},                {"max-fps", "00"},
        {"max-fps", ""},               {"max-fps", "unlimited"},          {"max-fps", "100000"},
    };
    for (const BadValue& c : cases) {
        const SettingKey* key = findSettingKey(c.key);
        ASSERT_NE(key, nullptr) << c.key;
        Settings chosen;
        EXPECT_FALSE(key->read(c.value, chosen)) << c.key << " = " << c.value;
        EXPECT_EQ(settingsAsShown(chosen), settingsAsShown(Settings{})) << c.key << " = " << c.value << " changed a setting";
    }
}

TEST(SettingsFile, EveryKeyShowsItsDefaultAsItsReaderTakesIt)
{
    // Every key away from its default, with the first of these values it takes: a new key needs none
    // of its own here.
    const char* const candidates[] = {"yes", "no", "windowed", "640x480", "colour-blind", "0.5", "2", "4",
                                      "on-pyramid", "60"};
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
        Settings chosen = changed;
        EXPECT_TRUE(key.read(key.show(Settings{}), chosen)) << key.name;
        Settings reset = changed;
        resetSetting(key, reset);
        EXPECT_EQ(settingsAsShown(chosen), settingsAsShown(reset)) << key.name;
        // The key's own setting changed back, and only that one.
        EXPECT_NE(settingsAsShown(chosen), settingsAsShown(changed)) << key.name << " did not write its setting";
        EXPECT_EQ(key.show(chosen), key.show(Settings{})) << key.name;
        for (int other = 0; other < settingKeyCount; ++other) {
            if (other == i) continue;
            EXPECT_EQ(settingKeys[other].show(chosen), settingKeys[other].show(changed)) << key.name;
        }
    }
}

TEST(SettingsFile, AMissingOrUnreadableFileIsNoFile)
{
    const std::filesystem::path made = makeFreshFolder("reefward-settings-");
    const std::string folder = made.string();
    Settings chosen;
    EXPECT_TRUE(readSettingsFile(folder + "/none.ini", chosen).empty());
    EXPECT_TRUE(readSettingsFile("", chosen).empty());
    // A folder where the file should be opens on some systems and fails on reading.
    EXPECT_TRUE(readSettingsFile(folder, chosen).empty());
    EXPECT_EQ(settingsAsShown(chosen), settingsAsShown(Settings{}));

    const std::string path = folder + "/settings.ini";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("text-scale = 3\ntext-scale = huge\n", file);
    std::fclose(file);
    const std::vector<std::string> complaints = readSettingsFile(path, chosen);
    ASSERT_EQ(complaints.size(), 1u);
    EXPECT_EQ(complaints[0], path + ":2: text-scale: 'huge' is not a number from 0.5 to 4; the default, 1, is used");
    EXPECT_EQ(chosen.textScale, 1.0f);
    std::filesystem::remove_all(made);
}

TEST(SettingsFile, EverySettingIsAKeyOrADisplayToggle)
{
    // The member count is checked at compile time; here each counted member that is no toggle has a key.
    EXPECT_EQ(settingKeyCount + whole_settings::displayToggleCount, whole_settings::settingValueCount);
    // Each toggle shows, so settings differing only in one are told apart.
    for (bool Settings::*toggle : {&Settings::showFrameRate, &Settings::wireframe, &Settings::frustumCulling,
                                   &Settings::transparencyOff}) {
        Settings flipped;
        flipped.*toggle = !(flipped.*toggle);
        EXPECT_NE(settingsAsShown(flipped), settingsAsShown(Settings{}));
    }
}

namespace {
std::string utf16(const std::string& ascii, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return bytes;
}

const char* const refusedAsText =
    "settings.ini: not UTF-8 text, nor UTF-16 with a byte-order mark; it is not read and the defaults stand";
}  // namespace

// What a damaged or foreign file does: read as its text, or refused whole in one line with every
// default standing, or complaints that stay one line each, echo only printable text and stop at ten.
TEST(SettingsFile, DamagedTextIsReadAsTextOrRefusedInOneLine)
{
    std::string manyBadLines;
    for (int i = 1; i <= 25; ++i) manyBadLines += "colour-" + std::to_string(i) + " = red\n";
    manyBadLines += "text-scale = 2\n";
    std::vector<std::string> firstTen;
    for (int i = 1; i <= 10; ++i)
        firstTen.push_back("settings.ini:" + std::to_string(i) + ": colour-" + std::to_string(i) +
                           ": no such setting; it is left out");
    std::vector<std::string> tenAndCount = firstTen;
    tenAndCount.push_back("settings.ini: 15 more complaints left out");
    std::string tenBadLines;
    for (int i = 1; i <= 10; ++i) tenBadLines += "colour-" + std::to_string(i) + " = red\n";
    const auto scaleTwoMuted = [](Settings& s) {
        s.textScale = 2.0f;
        s.muted = true;
    };
    const FileCase cases[] = {
        {"UTF-16 little-endian with its mark", utf16("text-scale = 2\r\nmute = yes\r\n", false), scaleTwoMuted, {}},
        {"UTF-16 big-endian with its mark", utf16("text-scale = 2\nmute = yes", true), scaleTwoMuted, {}},
        {"UTF-16 with a bad value: the complaint is in plain text", utf16("volume = loud\n", false),
         [](Settings&) {},
         {"settings.ini:1: volume: 'loud' is not a number from 0 to 1; the default, 1, is used"}},
        {"UTF-16 cut in the middle of a character", utf16("mute = yes\n", false).substr(0, 9), [](Settings&) {},
         {refusedAsText}},
        {"UTF-16 with half a surrogate pair", std::string("\xFF\xFE" "m\0u\0\x3D\xD8t\0e\0", 12), [](Settings&) {},
         {refusedAsText}},
        {"Latin-1 text: refused whole though its first line is good", "text-scale = 2\nbubble-palette = d\xE9j\xE0\n",
         [](Settings&) {}, {refusedAsText}},
        {"binary bytes", std::string("\x7F" "ELF\x02\x01\x01\0\0\0\x9C\xFF\xFE\x80", 14), [](Settings&) {},
         {refusedAsText}},
        {"an overlong UTF-8 form of '='", "text-scale \xC0\xBD 2\n", [](Settings&) {}, {refusedAsText}},
        {"a NUL byte inside a value is echoed, not the end of the complaint",
         std::string("text-scale = 2\0junk\n", 20), [](Settings&) {},
         {"settings.ini:1: text-scale: '2\\x00junk' is not a number from 0.5 to 4; the default, 1, is used"}},
        {"terminal escapes, a bell and a C1 code in a value", "volume = \x1B[31mred\x07\xC2\x85!\n",
         [](Settings&) {},
         {"settings.ini:1: volume: '\\x1b[31mred\\x07\\xc2\\x85!' is not a number from 0 to 1; the default, 1, "
          "is used"}},
        {"a lone carriage return does not end the line or the complaint", "text-scale = 2\rmute = yes\n",
         [](Settings&) {},
         {"settings.ini:1: text-scale: '2\\rmute = yes' is not a number from 0.5 to 4; the default, 1, is used"}},
        {"control bytes in an unknown key and in a line without '='", "\x07" "bell = 1\n\x1B]0;owned\x07\n",
         [](Settings&) {},
         {"settings.ini:1: \\x07bell: no such setting; it is left out",
          "settings.ini:2: '\\x1b]0' is not a 'key = value' line; it is left out"}},
        {"a long value is echoed cut short", "window = " + std::string(200, 'w') + "\n",
         [](Settings&) {},
         {"settings.ini:1: window: '" + std::string(80, 'w') + "...' is not fullscreen or windowed; the default, "
          "fullscreen, is used"}},
        {"ten bad lines are all named", tenBadLines, [](Settings&) {}, firstTen},
        {"past ten bad lines only their count, and a good line after them still counts", manyBadLines,
         [](Settings& s) { s.textScale = 2.0f; }, tenAndCount},
    };
    for (const FileCase& c : cases) expectFileCase(c);
}

// Files that are no settings file: nothing hangs or grows, each gives its one line or none, and the
// defaults stand.
TEST(SettingsFile, FilesOfTheWrongKindOrSizeAreNotRead)
{
    const std::filesystem::path made = makeFreshFolder("reefward-settings-");
    const std::string folder = made.string();
    const std::string limitLine = "text-scale = 3\n";
    // Exactly 64 KiB is read; a byte more is not, though every line in it is good.
    std::string full = limitLine;
    full.resize(64 * 1024, '\n');
    writeFile(folder + "/full.ini", full);
    struct PathCase {
        std::string path;
        float textScale;
        std::vector<std::string> complaints;
    };
    std::vector<PathCase> cases = {{folder + "/full.ini", 3.0f, {}}};
    for (const WrongKindFile& file : makeWrongKindFiles(folder, ".ini", 64 * 1024, limitLine)) {
        const std::string notRead = "; it is not read and the defaults stand";
        switch (file.refusal) {
        // A folder in the file's place: nothing chosen, nothing to say.
        case FileReadStatus::folder: cases.push_back({file.path, 1.0f, {}}); break;
        case FileReadStatus::tooLong:
            cases.push_back({file.path, 1.0f, {file.path + ": longer than 64 KiB" + notRead}});
            break;
        default: cases.push_back({file.path, 1.0f, {file.path + ": not a regular file" + notRead}}); break;
        }
    }
    for (const PathCase& c : cases) {
        Settings chosen;
        EXPECT_EQ(readSettingsFile(c.path, chosen), c.complaints) << c.path;
        EXPECT_EQ(chosen.textScale, c.textScale) << c.path;
    }
#ifndef _WIN32
    // A path holding a newline (no Windows name can) is echoed escaped.
    const std::string strange = folder + "/two\nlines.ini";
    writeFile(strange, "volume = 2\n");
    Settings chosen;
    EXPECT_EQ(readSettingsFile(strange, chosen),
              std::vector<std::string>{folder + "/two\\nlines.ini:1: volume: '2' is not a number from 0 to 1; the "
                                                "default, 1, is used"});
#endif
    std::filesystem::remove_all(made);
}
