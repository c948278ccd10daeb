// The command line in the manner of GNU programs: --help, --version, the window's options and a long
// option for every setting; worked out before anything opens a window.
#pragma once

#include "core/settings.h"

#include <string>
#include <vector>

enum class CommandLineAction { play, showHelp, showVersion, refuse };

struct CommandLine {
    CommandLineAction action = CommandLineAction::play;
    std::string problem;  // when refused: one line, without the program's name
    bool continueKeptGame = false;  // --continue: start with the kept game
};

// Reads the arguments after the program's name in order, writing each option's setting into
// settings; the first --help, --version or mistake ends the reading.
CommandLine parseCommandLine(const std::vector<std::string>& arguments, Settings& settings);

// The usage and every option, naming the settings file at settingsPath (empty: none known).
std::string helpText(const std::string& settingsPath);
std::string versionText();
// The line that follows a refusal on standard error.
std::string usageHint();
