// Frame-for-frame replay: starts the game as its own entry point does, then draws the frames itself
// on an injected clock with scripted input, and writes one trace line per frame (the pictures'
// hashes, the console output, the generator's draws) for comparing two builds of the game.
#include "replay_hooks.h"

#include "app/command_line.h"
#include "app/frame.h"
#include "app/input.h"
#include "app/startup.h"
#include "app/window_setup.h"
#include "audio/sound.h"
#include "core/camera_pose.h"
#include "core/settings.h"
#include "core/settings_file.h"
#include "game/carry_bubble.h"
#include "game/game_state.h"
#include "game/landing.h"
#include "game/pyramid.h"
#include "game/session.h"
#include "platform/settings_location.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {
constexpr int windowPixelsWide = 640;
constexpr int windowPixelsHigh = 360;
constexpr int frameStepMs = 20;

int clockMs = 0;

// What the game printed, kept apart from the driver's own messages: descriptors 1 and 2 go to files
// from before the game's static construction on, and each frame takes what was added since the last.
struct Captured {
    int fd = -1;
    off_t taken = 0;
};
Captured capturedOut;
Captured capturedErr;
FILE* driverErr = stderr;

Captured captureDescriptor(int target)
{
    char path[] = "/tmp/reefward-replay-XXXXXX";
    Captured captured;
    captured.fd = mkstemp(path);
    unlink(path);
    dup2(captured.fd, target);
    return captured;
}

__attribute__((constructor(101))) void captureConsole()
{
    driverErr = fdopen(dup(2), "w");
    setvbuf(driverErr, nullptr, _IONBF, 0);
    capturedOut = captureDescriptor(1);
    capturedErr = captureDescriptor(2);
}

std::string takeCaptured(Captured& captured)
{
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = pread(captured.fd, buffer, sizeof buffer, captured.taken);
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
        captured.taken += got;
    }
    return text;
}

std::uint64_t fnv1a(const void* data, std::size_t size)
{
    std::uint64_t hash = 1469598103934665603ULL;
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ULL;
    return hash;
}

std::string hex(std::uint64_t value)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Printable on one line: backslash escapes for the backslash, the quote and every byte outside 32..126.
std::string escaped(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 32 || c > 126) {
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02x", c);
            out += code;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The colour, depth and stencil of the back buffer as the frame left it.
std::string pictureHashes()
{
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<unsigned char> colour(static_cast<std::size_t>(windowPixelsWide * windowPixelsHigh * 4));
    glReadPixels(0, 0, windowPixelsWide, windowPixelsHigh, GL_RGBA, GL_UNSIGNED_BYTE, colour.data());
    std::vector<GLuint> depth(static_cast<std::size_t>(windowPixelsWide * windowPixelsHigh));
    glReadPixels(0, 0, windowPixelsWide, windowPixelsHigh, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, depth.data());
    std::vector<unsigned char> stencil(static_cast<std::size_t>(windowPixelsWide * windowPixelsHigh));
    glReadPixels(0, 0, windowPixelsWide, windowPixelsHigh, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencil.data());
    return "colour=" + hex(fnv1a(colour.data(), colour.size())) + " depth=" +
           hex(fnv1a(depth.data(), depth.size() * sizeof(GLuint))) + " stencil=" +
           hex(fnv1a(stencil.data(), stencil.size()));
}

void writePicture(const std::string& path)
{
    std::vector<unsigned char> rgb(static_cast<std::size_t>(windowPixelsWide * windowPixelsHigh * 3));
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, windowPixelsWide, windowPixelsHigh, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << windowPixelsWide << ' ' << windowPixelsHigh << "\n255\n";
    for (int row = windowPixelsHigh - 1; row >= 0; --row)
        out.write(reinterpret_cast<const char*>(rgb.data()) + row * windowPixelsWide * 3, windowPixelsWide * 3);
}

// One scripted input: at the start of `frame`, before it is drawn.
struct Event {
    int frame = 0;
    std::string action;
    std::string key;
    int x = 0;
    int y = 0;
};

struct Script {
    int frames = 0;
    std::vector<Event> events;
};

const std::map<std::string, int> specialKeys = {
    {"F1", GLUT_KEY_F1}, {"F2", GLUT_KEY_F2}, {"F3", GLUT_KEY_F3}, {"F4", GLUT_KEY_F4},
    {"F5", GLUT_KEY_F5}, {"F6", GLUT_KEY_F6}, {"F7", GLUT_KEY_F7}, {"F8", GLUT_KEY_F8},
    {"F9", GLUT_KEY_F9}, {"F10", GLUT_KEY_F10}, {"F11", GLUT_KEY_F11}, {"F12", GLUT_KEY_F12},
    {"Left", GLUT_KEY_LEFT}, {"Right", GLUT_KEY_RIGHT}, {"Up", GLUT_KEY_UP}, {"Down", GLUT_KEY_DOWN},
};
const std::map<std::string, unsigned char> namedCharacters = {
    {"Return", '\r'}, {"space", ' '}, {"Tab", '\t'}, {"BackSpace", '\b'},
};

bool fail(const std::string& message)
{
    std::fprintf(driverErr, "replay: %s\n", message.c_str());
    return false;
}

bool knownKey(const Event& event)
{
    if (event.action == "special") return specialKeys.count(event.key) != 0;
    return event.key.size() == 1 || namedCharacters.count(event.key) != 0;
}

unsigned char characterOf(const std::string& key)
{
    const auto named = namedCharacters.find(key);
    return named != namedCharacters.end() ? named->second : static_cast<unsigned char>(key[0]);
}

// Lines "FRAME ACTION [ARGS]", '#' to the end of a line a comment. Actions: down KEY, up KEY (a
// character key: a letter or digit, Return, space, Tab, BackSpace), tap KEY (down now, up next
// frame), special NAME (F1..F12, Left, Right, Up, Down), pointer DX DY (the pointer put that far
// from the window's centre), click (the left button at the window's centre), end (the last frame).
bool readScript(const std::string& path, Script& script)
{
    std::ifstream in(path);
    if (!in) return fail("cannot open the script " + path);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        Event event;
        if (!(words >> event.frame)) continue;
        const std::string where = path + ":" + std::to_string(number) + ": ";
        if (!(words >> event.action)) return fail(where + "no action");
        if (event.frame < 1) return fail(where + "frames count from 1");
        if (event.action == "end") {
            script.frames = event.frame;
            continue;
        }
        if (event.action == "down" || event.action == "up" || event.action == "tap" || event.action == "special") {
            if (!(words >> event.key) || !knownKey(event)) return fail(where + "an unknown key");
        } else if (event.action == "pointer") {
            if (!(words >> event.x >> event.y)) return fail(where + "pointer takes DX DY");
        } else if (event.action != "click") {
            return fail(where + "unknown action " + event.action);
        }
        if (event.action == "tap") {
            event.action = "down";
            script.events.push_back(event);
            event.action = "up";
            ++event.frame;
        }
        script.events.push_back(event);
    }
    if (script.frames < 1) return fail(path + ": no end frame");
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return true;
}

// The pointer in the game's window, as the player's hand would leave it; synchronous, so the
// frame's own pointer read sees it.
void placePointer(int x, int y)
{
    Display* display = glXGetCurrentDisplay();
    XWarpPointer(display, None, glXGetCurrentDrawable(), 0, 0, 0, 0, x, y);
    XSync(display, False);
}

void deliver(const Event& event)
{
    const int centreX = windowPixelsWide / 2;
    const int centreY = windowPixelsHigh / 2;
    if (event.action == "down") {
        onKeyDown(characterOf(event.key), centreX, centreY);
    } else if (event.action == "up") {
        onKeyUp(characterOf(event.key), centreX, centreY);
    } else if (event.action == "special") {
        onSpecialKey(specialKeys.at(event.key), centreX, centreY);
    } else if (event.action == "pointer") {
        placePointer(centreX + event.x, centreY + event.y);
    } else if (event.action == "click") {
        onMouse(GLUT_LEFT_BUTTON, GLUT_DOWN, centreX, centreY);
        onMouse(GLUT_LEFT_BUTTON, GLUT_UP, centreX, centreY);
    }
}

// The game's state after a frame, for writing a script and for checking that it still reaches
// what it says it does; not part of the trace, which holds only what the game shows and draws.
std::string stateLine(int frame)
{
    const bool lands =
        findLandingSlot(game.pyramid, game.carryBubble.x, game.carryBubble.y, game.carryBubble.z, game.carryBubble.colour).lands;
    char text[320];
    std::snprintf(text, sizeof text,
                  "%d carried=%d lands=%d drops=%d bubbles=%d door=%d freed=%d won=%d centre=%.3f,%.3f,%.3f eye=%.3f,%.3f,%.3f",
                  frame, game.carryBubble.carried ? 1 : 0, lands ? 1 : 0, game.session.drops, game.pyramid.countLiveBubbles(), game.pyramid.trapdoorAngle,
                  game.pyramid.fishFreed() ? 1 : 0, gameWon() ? 1 : 0, static_cast<double>(game.camera.centre.x),
                  static_cast<double>(game.camera.centre.y), static_cast<double>(game.camera.centre.z),
                  static_cast<double>(game.camera.eye.x), static_cast<double>(game.camera.eye.y),
                  static_cast<double>(game.camera.eye.z));
    return text;
}

std::string traceLine(int frame, const std::string& pictures)
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::cout.flush();
    std::cerr.flush();
    std::string line = std::to_string(frame) + " " + pictures + " draws=";
    const std::vector<int> draws = takeRecordedDraws();
    line += std::to_string(draws.size()) + ":";
    for (std::size_t i = 0; i < draws.size(); ++i) line += (i ? "," : "") + std::to_string(draws[i]);
    line += " out=\"" + escaped(takeCaptured(capturedOut)) + "\"";
    line += " err=\"" + escaped(takeCaptured(capturedErr)) + "\"";
    return line;
}

int usage()
{
    std::fprintf(driverErr,
                 "usage: replay SCRIPT TRACE [--state FILE] [--pictures FOLDER --every N] [-- GAME OPTIONS]\n");
    return 2;
}
}  // namespace

int replayClockMs() { return clockMs; }

// Inside a callback freeglut tells the modifiers held; the script holds none.
extern "C" int glutGetModifiers() { return 0; }

// The frame-rate line reads the window system's elapsed time itself: it gets the injected clock;
// every other question goes to freeglut.
extern "C" int glutGet(GLenum query)
{
    if (query == GLUT_ELAPSED_TIME) return clockMs;
    using Get = int (*)(GLenum);
    static const Get realGet = reinterpret_cast<Get>(dlsym(RTLD_NEXT, "glutGet"));
    return realGet(query);
}

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::vector<std::string> gameArguments;
    const auto separator = std::find(arguments.begin(), arguments.end(), "--");
    if (separator != arguments.end()) {
        gameArguments.assign(separator + 1, arguments.end());
        arguments.erase(separator, arguments.end());
    }
    if (arguments.size() < 2) return usage();
    std::string statePath;
    std::string picturesFolder;
    int pictureEvery = 0;
    for (std::size_t i = 2; i < arguments.size(); ++i) {
        if (arguments[i] == "--state" && i + 1 < arguments.size())
            statePath = arguments[++i];
        else if (arguments[i] == "--pictures" && i + 1 < arguments.size())
            picturesFolder = arguments[++i];
        else if (arguments[i] == "--every" && i + 1 < arguments.size())
            pictureEvery = std::atoi(arguments[++i].c_str());
        else
            return usage();
    }
    Script script;
    if (!readScript(arguments[0], script)) return 2;
    std::ofstream trace(arguments[1]);
    if (!trace) {
        fail("cannot write " + arguments[1]);
        return 2;
    }
    std::ofstream state;
    if (!statePath.empty()) state.open(statePath);

    // The player's files in a folder of this run's own, so nothing from an earlier run is read.
    char home[] = "/tmp/reefward-replay-home-XXXXXX";
    if (!mkdtemp(home)) {
        fail("no folder for the player's files");
        return 2;
    }
    setenv("XDG_CONFIG_HOME", home, 1);
    setenv("XDG_DATA_HOME", home, 1);
    // Sound plays on OpenAL's device without output, so no machine's sound setup changes a run.
    setenv("ALSOFT_DRIVERS", "null", 0);

    for (const std::string& complaint : readSettingsFile(settingsFilePath(), settings))
        std::fprintf(stderr, "%s\n", complaint.c_str());
    const CommandLine commandLine = parseCommandLine(gameArguments, settings);
    if (commandLine.action != CommandLineAction::play) {
        fail("the game options do not start a game");
        return 2;
    }
    settings.windowMode = WindowMode::windowed;
    settings.windowSize = WindowSize{windowPixelsWide, windowPixelsHigh};

    // As the game's entry point, in its order.
    loadMeshesAndBuildPyramid();
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL |
                        (settings.multisampling ? GLUT_MULTISAMPLE : 0));
    int windowSystemArgc = 1;
    glutInit(&windowSystemArgc, argv);
    glutInitWindowSize(windowPixelsWide, windowPixelsHigh);
    glutInitWindowPosition(std::max(0, (glutGet(GLUT_SCREEN_WIDTH) - windowPixelsWide) / 2),
                           std::max(0, (glutGet(GLUT_SCREEN_HEIGHT) - windowPixelsHigh) / 2));
    glutCreateWindow("Reefward");
    registerWindowCallbacks();
    setStartGlState();

    loadResources();
    startSound();

    takeLoadedGlState();

    // The window shown and the pointer on it before the first frame; freeglut's events are never
    // dispatched, so the one reshape the shown window brings is delivered here.
    Display* display = glXGetCurrentDisplay();
    XSync(display, False);
    onReshape(windowPixelsWide, windowPixelsHigh);
    placePointer(windowPixelsWide / 2, windowPixelsHigh / 2);
    frameClock = replayClockMs;

    // Frame 0: start-up, from the static construction on.
    trace << traceLine(0, "colour=none depth=none stencil=none") << "\n";
    if (state) state << stateLine(0) << "\n";

    std::size_t next = 0;
    for (int frame = 1; frame <= script.frames; ++frame) {
        clockMs = frame * frameStepMs;
        while (next < script.events.size() && script.events[next].frame == frame) deliver(script.events[next++]);
        drawFrame();
        glFinish();
        trace << traceLine(frame, pictureHashes()) << "\n";
        if (state) state << stateLine(frame) << "\n";
        if (!picturesFolder.empty() && pictureEvery > 0 && frame % pictureEvery == 0)
            writePicture(picturesFolder + "/frame-" + std::to_string(frame) + ".ppm");
    }
    trace.close();
    state.close();
    std::string removeHome = std::string("rm -rf ") + home;
    if (std::system(removeHome.c_str()) != 0) fail("could not remove " + std::string(home));
    // Straight out: the game's own shutdown is not part of the replay.
    std::_Exit(0);
}
