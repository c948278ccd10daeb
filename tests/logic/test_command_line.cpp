// The command line: good and bad lines with what each sets or says, abbreviations, the settings file
// beneath it, and the help text that lists every setting.
#include "app/command_line.h"
#include "core/setting_keys.h"
#include "core/settings_file.h"
#include "logic/whole_settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
// Feeds argument lists to parseCommandLine and checks the action, the message and the settings
// that come out. The parser writes into a Settings passed by the caller, so whatever that object
// already holds is the layer beneath the command line. Table rows start from the defaults, and a
// separate test reads a settings file into the object first. The help test walks settingKeys,
// tying the help text and the parser to the same list.
struct LineCase {
    const char* what;
    std::vector<std::string> arguments;
    CommandLineAction action;
    std::function<void(Settings&)> expected;  // applied to the defaults; ignored unless playing
    std::string problem;
};

// Stands in the rows that expect no change. A playing row calls its function, and an empty
// std::function would throw there.
void keepDefaults(Settings&) {}
}  // namespace

TEST(CommandLine, ReadsGoodLinesAndRefusesBadOnes)
{
    using A = CommandLineAction;
    // Messages are compared whole, so rewording one in the parser means changing its row here. In
    // rows that do not play, keepDefaults only fills the field. The row with control bytes gives
    // its length, 16, because its last byte is a NUL: a string built from the bare literal would
    // stop before it and the \x00 in the message would go untested.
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
             // A size given to --windowed sets two things, the mode and the size; the row above
             // shows that without one the size keeps its default.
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
             // These options accept their value as the next argument, unlike --windowed, whose
             // value must follow '=' because it is optional.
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
             // The bare name turns a switch on.
             s.invertVerticalLook = true;
             // Three arguments set this one in turn, false, true and then false, and the last
             // wins.
             s.multisampling = false;
         },
         ""},
        {"--no- takes no value", {"--no-multisampling=yes"}, A::refuse, keepDefaults,
         "option '--no-multisampling' doesn't allow an argument"},
        {"a switch's bad value", {"--invert-vertical-look=sometimes"}, A::refuse, keepDefaults,
         "--invert-vertical-look: 'sometimes' is not yes or no"},
        {"the frame settings", {"--no-vsync", "--max-fps", "75"}, A::play,
         [](Settings& s) {
             // The --no- form turns vsync off, and 75 lies within the cap's range of 10 to 1000.
             s.vsync = false;
             s.maxFps = 75;
         },
         ""},
        {"a frame cap out of range", {"--max-fps=5"}, A::refuse, keepDefaults,
         "--max-fps: '5' is not 0 or a whole number from 10 to 1000"},
        {"--bubble-palette=colour-blind", {"--bubble-palette=colour-blind"}, A::play,
         [](Settings& s) { s.bubblePalette = BubblePalette::colourBlind; }, ""},
        {"a start only one option has", {"--mouse=2", "--bubble-p", "colour-blind", "--no-multi"}, A::play,
         [](Settings& s) {
             // Each shortened name fits just one option: --mouse is enough for
             // --mouse-sensitivity, and --no-multi shows that the --no- forms can be shortened
             // too.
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
        {"sound's two settings", {"--volume=0.25", "--mute"}, A::play,
         [](Settings& s) {
             // Muting leaves the volume at the value given, so the two are kept apart.
             s.volume = 0.25f;
             s.muted = true;
         },
         ""},
        {"a number in range with many digits", {"--text-scale=1.0000000000000", "--volume=0.2500000000000000000001"},
         A::play, [](Settings& s) { s.volume = 0.25f; }, ""},
        {"leading zeros are digits like any others", {"--mouse-sensitivity=000000000000002.5"}, A::play,
         [](Settings& s) { s.mouseSensitivity = 2.5f; }, ""},
        {"many digits past the range stay out of it", {"--text-scale=4.0000100000000000000"}, A::refuse,
         keepDefaults, "--text-scale: '4.0000100000000000000' is not a number from 0.5 to 4"},
        {"a whole part too long for any range", {"--volume=" + std::string(400, '9')}, A::refuse, keepDefaults,
         "--volume: '" + std::string(400, '9') + "' is not a number from 0 to 1"},
        {"a newline in a bad value is echoed escaped", {"--text-scale=2\nreefward: all is well"}, A::refuse,
         keepDefaults, "--text-scale: '2\\nreefward: all is well' is not a number from 0.5 to 4"},
        {"control bytes and bytes that are not UTF-8 in an unknown option",
         {std::string("--spe\x1b[2Jed=\xff\r\t\0", 16)}, A::refuse, keepDefaults,
         "unrecognized option '--spe\\x1b[2Jed=\\xff\\r\\t\\x00'"},
        {"a newline in an operand", {"level\n2"}, A::refuse, keepDefaults, "extra operand 'level\\n2'"},
        {"a control character as a short option", {"-\x07"}, A::refuse, keepDefaults, "invalid option -- '\\x07'"},
        {"a newline in an ambiguous start", {"--win\n"}, A::refuse, keepDefaults,
         "unrecognized option '--win\\n'"},
    };
    for (const LineCase& c : cases) {
        // A fresh object for each row, since the parser writes into it and one row's settings
        // would otherwise show up in the next.
        Settings read;
        const CommandLine line = parseCommandLine(c.arguments, read);
        EXPECT_EQ(line.action, c.action) << c.what;
        EXPECT_EQ(line.problem, c.problem) << c.what;
        // A refused line may have set something before its mistake, and help and version start no
        // game, so the settings are compared only for lines that play.
        if (c.action != A::play) continue;
        Settings expected;
        // Applies the row's changes to a second set of defaults. The comparison then covers the
        // settings the row does not mention as well, and catches an option that changes more than
        // it should.
        c.expected(expected);
        EXPECT_EQ(settingsAsShown(read), settingsAsShown(expected)) << c.what;
    }
}

TEST(CommandLine, OverridesTheSettingsFileKeyByKey)
{
    Settings chosen;
    // The file must be read before the command line, as the later writer wins. An empty result
    // means the text had no problems; anything else stops the test, because the checks below would
    // mean nothing.
    ASSERT_TRUE(readSettingsText("window = windowed\nwindow-size = 640x480\ntext-scale = 2\nmultisampling = no\n",
                                 "settings.ini", chosen)
                    .empty());
    // Two options contradict the file, --fullscreen and --multisampling, and the third sets a key
    // the file leaves out.
    const CommandLine line = parseCommandLine({"--fullscreen", "--multisampling", "--mouse-sensitivity=3"}, chosen);
    ASSERT_EQ(line.action, CommandLineAction::play);
    // Full screen and multisampling on are the defaults, so the two overridden keys need no line
    // here. If either default changes, this expectation must set it explicitly.
    Settings expected;
    expected.windowSize = {640, 480};  // from the file: the command line names only the mode
    expected.textScale = 2.0f;         // from the file
    expected.mouseSensitivity = 3.0f;  // from the command line, as are the mode and multisampling
    EXPECT_EQ(settingsAsShown(chosen), settingsAsShown(expected)) << "file then command line";
}

TEST(CommandLine, EveryOptionOfTheHelpIsUnderstood)
{
    const std::string help = helpText("/home/player/.config/reefward/settings.ini");
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the text begins with the usage line.
    EXPECT_EQ(help.rfind("Usage: reefward [OPTION]...\n", 0), 0u);
    EXPECT_NE(help.find("The settings file: /home/player/.config/reefward/settings.ini\n"), std::string::npos);
    // Walks the key table itself, so a setting added there is checked here without a new row.
    for (int i = 0; i < settingKeyCount; ++i) {
        const SettingKey& key = settingKeys[i];
        // A switch is listed as --[no-]name, any other setting as --name= followed by its value.
        const std::string written = key.isSwitch ? std::string("--[no-]") + key.name : std::string("--") + key.name + "=";
        EXPECT_NE(help.find(written), std::string::npos) << key.name << " is missing from the help";
        // Its option is one the parser takes, with a good value.
        Settings chosen;
        // The value is the default as the key itself shows it, so this also checks that what show
        // writes can be read back. Switches fit the same pattern because they accept =value.
        EXPECT_EQ(parseCommandLine({std::string("--") + key.name + "=" + key.show(Settings{})}, chosen).action,
                  CommandLineAction::play)
            << key.name;
    }
    // An empty path stands for having no settings file, and the help says so.
    EXPECT_NE(helpText("").find("No settings file is read"), std::string::npos);
    // The version macro is joined to its neighbours as adjacent literals, so it must be defined as
    // a quoted string.
    EXPECT_EQ(versionText().rfind("reefward " REEFWARD_VERSION "\n", 0), 0u);
}

TEST(CommandLine, ContinueAsksForTheKeptGameAndNoKeepGameKeepsNothing)
{
    // One object serves all three parses, so the order counts: keepGame is checked as true before
    // --no-keep-game clears it.
    Settings chosen;
    const CommandLine plain = parseCommandLine({}, chosen);
    EXPECT_FALSE(plain.continueKeptGame);
    EXPECT_TRUE(chosen.keepGame);
    const CommandLine continued = parseCommandLine({"--continue", "--no-keep-game"}, chosen);
    EXPECT_EQ(continued.action, CommandLineAction::play);
    // The wish to continue comes back in the parsed line, while keeping the game is a setting and
    // lands in chosen. The two can be given together.
    EXPECT_TRUE(continued.continueKeptGame);
    EXPECT_FALSE(chosen.keepGame);
    // The option is a plain flag, so even a yes after '=' is refused.
    EXPECT_EQ(parseCommandLine({"--continue=yes"}, chosen).action, CommandLineAction::refuse);
    EXPECT_NE(helpText("").find("--continue"), std::string::npos);
}
