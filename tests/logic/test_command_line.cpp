// The command line: good and bad lines with what each sets or says, abbreviations, the settings file
// beneath it, and the help text that lists every setting.
#include "app/command_line.h"
#include "core/setting_keys.h"
#include "core/settings_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
struct LineCase {
    const char* what;
    std::vector<std::string> arguments;
    CommandLineAction action;
    std::function<void(Settings&)> expected;  // applied to the defaults; ignored unless playing
    const char* problem;
};

void expectSameSettings(const Settings& a, const Settings& b, const char* what)
{
    EXPECT_EQ(a.windowMode, b.windowMode) << what;
    EXPECT_EQ(a.windowSize.width, b.windowSize.width) << what;
    EXPECT_EQ(a.windowSize.height, b.windowSize.height) << what;
    EXPECT_EQ(a.mouseSensitivity, b.mouseSensitivity) << what;
    EXPECT_EQ(a.invertVerticalLook, b.invertVerticalLook) << what;
    EXPECT_EQ(a.bubblePalette, b.bubblePalette) << what;
    EXPECT_EQ(a.textScale, b.textScale) << what;
    EXPECT_EQ(a.multisampling, b.multisampling) << what;
    EXPECT_EQ(a.vsync, b.vsync) << what;
    EXPECT_EQ(a.maxFps, b.maxFps) << what;
}

void keepDefaults(Settings&) {}
}  // namespace

TEST(CommandLine, ReadsGoodLinesAndRefusesBadOnes)
{
    using A = CommandLineAction;
    const LineCase cases[] = {
        {"nothing plays with the defaults", {}, A::play, keepDefaults, ""},
        {"--help", {"--help"}, A::showHelp, keepDefaults, ""},
        {"-h", {"-h"}, A::showHelp, keepDefaults, ""},
        {"--version", {"--version"}, A::showVersion, keepDefaults, ""},
        {"--help wins over a later mistake", {"--help", "--no-such-option"}, A::showHelp, keepDefaults, ""},
        {"a mistake before --help is refused", {"--no-such-option", "--help"}, A::refuse, keepDefaults,
         "unrecognized option '--no-such-option'"},
        {"--windowed alone keeps the size", {"--windowed"}, A::play,
         [](Settings& s) { s.windowMode = WindowMode::windowed; }, ""},
        {"--windowed=800x600", {"--windowed=800x600"}, A::play,
         [](Settings& s) {
             s.windowMode = WindowMode::windowed;
             s.windowSize = {800, 600};
         },
         ""},
        {"--windowed then --fullscreen: the last wins, the size stays", {"--windowed=800x600", "--fullscreen"},
         A::play, [](Settings& s) { s.windowSize = {800, 600}; }, ""},
        {"--windowed takes its size only after '='", {"--windowed", "800x600"}, A::refuse, keepDefaults,
         "extra operand '800x600'"},
        {"a bad window size", {"--windowed=800by600"}, A::refuse, keepDefaults,
         "--windowed: '800by600' is not WIDTHxHEIGHT, each side from 160 to 16384"},
        {"--fullscreen takes no value", {"--fullscreen=yes"}, A::refuse, keepDefaults,
         "option '--fullscreen' doesn't allow an argument"},
        {"a setting with '='", {"--mouse-sensitivity=0.5"}, A::play, [](Settings& s) { s.mouseSensitivity = 0.5f; },
         ""},
        {"a setting with its value in the next argument", {"--text-scale", "2", "--window-size", "640x480"}, A::play,
         [](Settings& s) {
             s.textScale = 2.0f;
             s.windowSize = {640, 480};
         },
         ""},
        {"a setting without its value", {"--text-scale"}, A::refuse, keepDefaults,
         "option '--text-scale' requires an argument"},
        {"a bad value names the option and what it takes", {"--mouse-sensitivity=fast"}, A::refuse, keepDefaults,
         "--mouse-sensitivity: 'fast' is not a number from 0.1 to 10"},
        {"switches: alone, --no-, and =value",
         {"--invert-vertical-look", "--no-multisampling", "--multisampling=yes", "--multisampling=off"}, A::play,
         [](Settings& s) {
             s.invertVerticalLook = true;
             s.multisampling = false;
         },
         ""},
        {"--no- takes no value", {"--no-multisampling=yes"}, A::refuse, keepDefaults,
         "option '--no-multisampling' doesn't allow an argument"},
        {"a switch's bad value", {"--invert-vertical-look=sometimes"}, A::refuse, keepDefaults,
         "--invert-vertical-look: 'sometimes' is not yes or no"},
        {"the frame settings", {"--no-vsync", "--max-fps", "75"}, A::play,
         [](Settings& s) {
             s.vsync = false;
             s.maxFps = 75;
         },
         ""},
        {"a frame cap out of range", {"--max-fps=5"}, A::refuse, keepDefaults,
         "--max-fps: '5' is not 0 or a whole number from 10 to 1000"},
        {"--bubble-palette=colour-blind", {"--bubble-palette=colour-blind"}, A::play,
         [](Settings& s) { s.bubblePalette = BubblePalette::colourBlind; }, ""},
        {"a start only one option has", {"--mouse=2", "--bubble", "colour-blind", "--no-multi"}, A::play,
         [](Settings& s) {
             s.mouseSensitivity = 2.0f;
             s.bubblePalette = BubblePalette::colourBlind;
             s.multisampling = false;
         },
         ""},
        {"an exact name wins over the longer ones it starts", {"--window=windowed"}, A::play,
         [](Settings& s) { s.windowMode = WindowMode::windowed; }, ""},
        {"a start several options share", {"--win"}, A::refuse, keepDefaults,
         "option '--win' is ambiguous; possibilities: '--windowed' '--window' '--window-size'"},
        {"an unknown option keeps its value in the message", {"--speed=3"}, A::refuse, keepDefaults,
         "unrecognized option '--speed=3'"},
        {"the X option -geometry is not the game's", {"-geometry", "640x480"}, A::refuse, keepDefaults,
         "invalid option -- 'g'"},
        {"an operand", {"level2"}, A::refuse, keepDefaults, "extra operand 'level2'"},
        {"a lone dash is an operand", {"-"}, A::refuse, keepDefaults, "extra operand '-'"},
        {"-- ends the options; what follows is an operand", {"--windowed", "--", "--help"}, A::refuse, keepDefaults,
         "extra operand '--help'"},
        {"-- alone is nothing", {"--"}, A::play, keepDefaults, ""},
    };
    for (const LineCase& c : cases) {
        Settings read;
        const CommandLine line = parseCommandLine(c.arguments, read);
        EXPECT_EQ(line.action, c.action) << c.what;
        EXPECT_EQ(line.problem, c.problem) << c.what;
        if (c.action != A::play) continue;
        Settings expected;
        c.expected(expected);
        expectSameSettings(read, expected, c.what);
    }
}

TEST(CommandLine, OverridesTheSettingsFileKeyByKey)
{
    Settings settings;
    ASSERT_TRUE(readSettingsText("window = windowed\nwindow-size = 640x480\ntext-scale = 2\nmultisampling = no\n",
                                 "settings.ini", settings)
                    .empty());
    const CommandLine line = parseCommandLine({"--fullscreen", "--multisampling", "--mouse-sensitivity=3"}, settings);
    ASSERT_EQ(line.action, CommandLineAction::play);
    Settings expected;
    expected.windowSize = {640, 480};  // from the file: the command line names only the mode
    expected.textScale = 2.0f;         // from the file
    expected.mouseSensitivity = 3.0f;  // from the command line, as are the mode and multisampling
    expectSameSettings(settings, expected, "file then command line");
}

TEST(CommandLine, EveryOptionOfTheHelpIsUnderstood)
{
    const std::string help = helpText("/home/player/.config/reefward/settings.ini");
    EXPECT_EQ(help.rfind("Usage: reefward [OPTION]...\n", 0), 0u);
    EXPECT_NE(help.find("The settings file: /home/player/.config/reefward/settings.ini\n"), std::string::npos);
    for (int i = 0; i < settingKeyCount; ++i) {
        const SettingKey& key = settingKeys[i];
        const std::string written = key.isSwitch ? std::string("--[no-]") + key.name : std::string("--") + key.name + "=";
        EXPECT_NE(help.find(written), std::string::npos) << key.name << " is missing from the help";
        // Its option is one the parser takes, with a good value.
        Settings settings;
        EXPECT_EQ(parseCommandLine({std::string("--") + key.name + "=" + key.show(Settings{})}, settings).action,
                  CommandLineAction::play)
            << key.name;
    }
    EXPECT_NE(helpText("").find("No settings file is read"), std::string::npos);
    EXPECT_EQ(versionText().rfind("reefward " REEFWARD_VERSION "\n", 0), 0u);
}
