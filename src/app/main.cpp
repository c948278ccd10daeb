// Process entry: the command line and the settings file, the meshes and the pyramid, then the window,
// callbacks, fixed GL state, loading and the freeglut main loop.
#include "app/command_line.h"
#include "app/frame.h"
#include "app/options_keys.h"
#include "app/keeping.h"
#include "app/startup.h"
#include "app/window_setup.h"
#include "audio/sound.h"
#include "core/settings.h"
#include "core/settings_file.h"
#include "platform/gamepad.h"
#include "platform/program_folder.h"
#include "platform/settings_location.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
constexpr int usageStatus = 2;

// The help or the version on standard output; a text that cannot be written there (a full disk)
// is a failure to say, not a success.
int printAndEnd(const std::string& text, const char* what)
{
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
    std::fprintf(stderr, "reefward: cannot write the %s: %s\n", what, std::strerror(errno));
    return 1;
}

// The settings of the file, then the command line's over them. Gives the status to end the process
// with at once (help, version, a mistake on the command line), or -1 to play.
int chooseSettings(int argc, char** argv, bool& continueKept)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // A first reading decides, before the file is touched, whether there is a game to start at all.
    Settings scratch;
    const CommandLine commandLine = parseCommandLine(arguments, scratch);
    const std::string settingsPath = settingsFilePath();
    switch (commandLine.action) {
    case CommandLineAction::showHelp: return printAndEnd(helpText(settingsPath), "help");
    case CommandLineAction::showVersion: return printAndEnd(versionText(), "version");
    case CommandLineAction::refuse:
        std::fprintf(stderr, "reefward: %s\n%s", commandLine.problem.c_str(), usageHint().c_str());
        return usageStatus;
    case CommandLineAction::play: break;
    }
    const std::vector<std::string> complaints = readSettingsFile(settingsPath, settings);
    for (const std::string& complaint : complaints) std::fprintf(stderr, "%s\n", complaint.c_str());
    // A file refused whole may hold more than the game understood: the options screen leaves it alone.
    settingsFileRefusedAtStart = settingsFileRefused(complaints);
    continueKept = parseCommandLine(arguments, settings).continueKeptGame;
    return -1;
}
}  // namespace

int main(int argc, char** argv)
{
    workInProgramFolder();
    bool continueKept = false;
    const int status = chooseSettings(argc, argv, continueKept);
    if (status >= 0) return status;
    loadMeshesAndBuildPyramid();

    // Double-buffered RGBA with depth, stencil (the mirror) and, unless turned off, multisampling;
    // chosen before glutInit.
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL |
                        (settings.multisampling ? GLUT_MULTISAMPLE : 0));
    // The game has read every argument itself: the window system's own options (-display, -geometry)
    // are not among those it takes.
    int windowSystemArgc = 1;
    glutInit(&windowSystemArgc, argv);
    if (settings.windowMode == WindowMode::fullScreen) {
        // Without a window manager full screen keeps the window's position, which is (1, 1) by default.
        glutInitWindowPosition(0, 0);
    } else {
        // Centred on the screen; a window manager may place it elsewhere.
        const WindowSize size = settings.windowSize;
        glutInitWindowSize(size.width, size.height);
        glutInitWindowPosition(std::max(0, (glutGet(GLUT_SCREEN_WIDTH) - size.width) / 2),
                               std::max(0, (glutGet(GLUT_SCREEN_HEIGHT) - size.height) / 2));
    }
    glutCreateWindow("Reefward");
    // Full screen from the top-left corner makes window and screen pointer coordinates the same.
    if (settings.windowMode == WindowMode::fullScreen) glutFullScreen();

    registerWindowCallbacks();
    glutTimerFunc(1, onTimer, 0);
    applySwapInterval();
    setStartGlState();

    loadResources();
    // The kept game and the bests, once the pyramid and the particles are there to take a kept game.
    startKeeping(settings.keepGame, continueKept);
    // Without a sound device the game says so once and plays on silently.
    startSound();
    // SDL's game-controller part alone, which keeps off main and the window; if it cannot start,
    // the keyboard and mouse play as ever.
    const std::string gamepadProblem = startGamepads();
    if (!gamepadProblem.empty()) std::fprintf(stderr, "reefward: no gamepads: %s\n", gamepadProblem.c_str());

    takeLoadedGlState();

    glutMainLoop();
    return 0;
}
