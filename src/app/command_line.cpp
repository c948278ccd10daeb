// Reading the command line: long options with their abbreviations and values, -h, and the texts of
// --help and --version.
#include "app/command_line.h"

#include "core/setting_keys.h"
#include "core/text_file.h"

namespace {
// How an option may take its value. With none, any =VALUE is refused; optional takes a value only
// after an equals sign, so the next argument is never swallowed; required also accepts the next
// argument.
enum class Argument { none, optional, required };
// What parseCommandLine's switch does itself; none sends the option on to its setting key.
enum class Special { none, help, version, fullScreen, windowed, continueKept };

struct LongOption {
    std::string name;
    Argument argument;
    Special special;
    const SettingKey* key;  // the setting it writes, when not special
    bool negated;           // --no-NAME of a switch
};

// Builds the table that findOption searches: five fixed options, then one entry for each setting,
// two for a switch. The entries keep pointers into settingKeys rather than copies.
std::vector<LongOption> longOptions()
{
    std::vector<LongOption> options = {
        {"help", Argument::none, Special::help, nullptr, false},
        {"version", Argument::none, Special::version, nullptr, false},
        {"fullscreen", Argument::none, Special::fullScreen, nullptr, false},
        {"windowed", Argument::optional, Special::windowed, nullptr, false},
        {"continue", Argument::none, Special::continueKept, nullptr, false},
    };
    for (int i = 0; i < settingKeyCount; ++i) {
        const SettingKey& key = settingKeys[i];
        options.push_back({key.name, key.isSwitch ? Argument::optional : Argument::required, Special::none, &key,
                           false});
        // Argument::none here makes --no-NAME=yes a refusal, so a negated switch can't contradict
        // itself.
        if (key.isSwitch) options.push_back({std::string("no-") + key.name, Argument::none, Special::none, &key, true});
    }
    return options;
}

// continueKeptGame falls back to false, whatever an earlier --continue had set.
CommandLine refused(const std::string& problem) { return {CommandLineAction::refuse, problem}; }

// An argument as a one-line message echoes it: a newline in it is shown as \n, not printed.
std::string shown(const std::string& argument) { return printableText(argument, std::string::npos); }

// The option a name stands for, whole or as the start of exactly one name; nullptr with the problem.
const LongOption* findOption(const std::vector<LongOption>& options, const std::string& name,
                             const std::string& argument, std::string& problem)
{
    // These point into options, as does the result, so the caller's vector must outlive both.
    std::vector<const LongOption*> candidates;
    for (const LongOption& option : options) {
        // A whole name wins at once, even where a longer name begins with it.
        if (option.name == name) return &option;
        // --win, for example, starts both windowed and window-size and ends up ambiguous. An empty
        // name, as in --=5, is the start of every name and is reported the same way.
        if (option.name.compare(0, name.size(), name) == 0) candidates.push_back(&option);
    }
    if (candidates.size() == 1) return candidates[0];
    if (candidates.empty()) {
        problem = "unrecognized option '" + shown(argument) + "'";
    } else {
        problem = "option '--" + shown(name) + "' is ambiguous; possibilities:";
        for (const LongOption* candidate : candidates) problem += " '--" + candidate->name + "'";
    }
    return nullptr;
}

// Callers pass the table's full name, so a shortened option is still named in full here.
std::string badValue(const std::string& option, const std::string& value, const char* hint)
{
    return "--" + option + ": '" + shown(value) + "' is not " + hint;
}
}  // namespace

// Settings are written as they are read, so a later option overrides an earlier one, and those
// written before a refusal or --help stay in chosen.
CommandLine parseCommandLine(const std::vector<std::string>& arguments, Settings& chosen)
{
    const std::vector<LongOption> options = longOptions();
    CommandLine read;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // No operand is accepted, so an empty argument, a lone dash and anything after -- end
        // here. The size test also makes argument[1] below valid to read.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') return refused("extra operand '" + shown(argument) + "'");
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument[1] != '-') {
            // -h is the only short option; a cluster such as -hx shows the help before reaching x.
            if (argument[1] == 'h') return {CommandLineAction::showHelp, ""};
            return refused("invalid option -- '" + shown(argument.substr(1, 1)) + "'");
        }

        // The first equals sign splits, so a value may hold others. In --window-size=800x600 it
        // stands at 13: the name is the 11 characters from 2, the value starts at 14.
        const std::string::size_type equals = argument.find('=');
        const std::string name = argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        // Kept apart from the value's text, since --NAME= gives an empty value while --NAME gives
        // none.
        const bool valueGiven = equals != std::string::npos;
        std::string value = valueGiven ? argument.substr(equals + 1) : "";
        std::string problem;
        const LongOption* option = findOption(options, name, argument, problem);
        if (option == nullptr) return refused(problem);
        if (option->argument == Argument::none && valueGiven)
            return refused("option '--" + option->name + "' doesn't allow an argument");
        if (option->argument == Argument::required && !valueGiven) {
            if (i + 1 == arguments.size()) return refused("option '--" + option->name + "' requires an argument");
            // The next argument is taken whole, even one that starts with a dash, and the loop
            // then skips it.
            value = arguments[++i];
        }

        // Here continue goes on to the next argument, while break leaves the switch for the
        // setting code below.
        switch (option->special) {
        case Special::help: return {CommandLineAction::showHelp, ""};
        case Special::version: return {CommandLineAction::showVersion, ""};
        case Special::fullScreen: chosen.windowMode = WindowMode::fullScreen; continue;
        case Special::windowed:
            // A size that can't be read is refused before the mode changes; a bare --windowed
            // leaves windowSize as it was. The hint is looked up by name, so the window-size key
            // must keep that name.
            if (valueGiven && !readWindowSize(value, chosen.windowSize))
                return refused(badValue(option->name, value, findSettingKey("window-size")->valueHint));
            chosen.windowMode = WindowMode::windowed;
            continue;
        case Special::continueKept: read.continueKeptGame = true; continue;
        case Special::none: break;
        }
        const SettingKey& key = *option->key;
        // Tested first, because a negated entry is also a switch without a value and would
        // otherwise be read as yes.
        if (option->negated)
            value = "no";
        else if (key.isSwitch && !valueGiven)
            value = "yes";
        // The key's own reader judges the text, so --NAME=yes, --NAME and --no-NAME all pass
        // through the same check.
        if (!key.read(value, chosen)) return refused(badValue(option->name, value, key.valueHint));
    }
    return read;
}

std::string helpText(const std::string& settingsPath)
{
    std::string text =
        "Usage: reefward [OPTION]...\n"
        "Steer a fish on the sea floor and clear a pyramid of coloured bubbles.\n"
        "\n"
        "  -h, --help                 show this help and exit\n"
        "      --version              show the version and exit\n"
        "      --fullscreen           fill the screen (the default)\n"
        "      --windowed[=WIDTHxHEIGHT]\n"
        "                             play in a window, of this size or window-size's\n"
        "      --continue             start with the kept game, if there is one\n"
        "\n"
        "Settings, each also a line 'NAME = VALUE' of the settings file:\n";
    // Freshly made, so the help shows the built-in defaults and not what the settings file or the
    // command line chose.
    const Settings defaults;
    for (int i = 0; i < settingKeyCount; ++i) {
        const SettingKey& key = settingKeys[i];
        text += key.isSwitch ? std::string("      --[no-]") + key.name + "\n"
                             : std::string("      --") + key.name + "=VALUE\n";
        text += std::string("          ") + key.help + ";\n";
        text += std::string("          ") + key.valueHint + ", by default " + key.show(defaults) + "\n";
    }
    text += "\nA switch may also be written --NAME=yes or --NAME=no, and an option may be\n"
            "shortened to any start no other option shares. The command line wins over the\n"
            "settings file, which is read at start and never written; # starts a comment.\n";
    text += settingsPath.empty() ? "No settings file is read: the system names no folder for it.\n"
                                 : "The settings file: " + settingsPath + "\n";
    return text;
}

std::string versionText()
{
    // Adjacent literals are joined when compiling, so REEFWARD_VERSION must be defined as a quoted
    // string.
    return "reefward " REEFWARD_VERSION "\n"
           "Copyright (c) 2026 the Reefward developers\n"
           "Released under the MIT licence (Expat); there is NO WARRANTY.\n";
}

std::string usageHint() { return "Try 'reefward --help' for more information.\n"; }
