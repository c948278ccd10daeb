// The test-only virtual pad: SDL's own virtual joystick, driven by lines a test appends to a file.
#include "platform/test_pad.h"

#include "platform/test_events.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
long readUpTo = 0;  // bytes of the file already applied
int padIndex = -1;
SDL_Joystick* pad = nullptr;

void detach()
{
    if (pad != nullptr) SDL_JoystickClose(pad);
    pad = nullptr;
    if (padIndex >= 0) SDL_JoystickDetachVirtual(padIndex);
    padIndex = -1;
}

void apply(const std::string& line)
{
    int number = 0;
    int value = 0;
    if (line == "attach" && pad == nullptr) {
        // The controller's axes and buttons in SDL's own order, which SDL maps one to one.
        padIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                             SDL_CONTROLLER_BUTTON_MAX, 0);
        if (padIndex >= 0) pad = SDL_JoystickOpen(padIndex);
    } else if (line == "detach") {
        detach();
    } else if (pad != nullptr && std::sscanf(line.c_str(), "axis %d %d", &number, &value) == 2) {
        SDL_JoystickSetVirtualAxis(pad, number, static_cast<Sint16>(value));
    } else if (pad != nullptr && std::sscanf(line.c_str(), "button %d %d", &number, &value) == 2) {
        SDL_JoystickSetVirtualButton(pad, number, static_cast<Uint8>(value));
    } else {
        return;
    }
    writeTestEvent(("test pad " + line).c_str());
}
}  // namespace

void driveTestPad()
{
    const char* path = std::getenv("REEFWARD_TEST_PAD");
    if (!path || !*path) return;
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return;
    std::string pending;
    if (std::fseek(file, readUpTo, SEEK_SET) == 0) {
        int c = 0;
        while ((c = std::fgetc(file)) != EOF) {
            pending += static_cast<char>(c);
            // Whole lines only: a line the test is still writing waits for the next frame.
            if (c != '\n') continue;
            readUpTo += static_cast<long>(pending.size());
            pending.pop_back();
            if (!pending.empty() && pending.back() == '\r') pending.pop_back();
            apply(pending);
            pending.clear();
        }
    }
    std::fclose(file);
}
