// The game-controller service on SDL2, the same on every system: SDL hides the system's own pads.
#include "platform/gamepad.h"

#include "platform/test_pad.h"

#include <SDL.h>

namespace {
bool started = false;
SDL_GameController* heldPad = nullptr;

float stickValue(SDL_GameController* pad, SDL_GameControllerAxis axis)
{
    // -32768 to 32767: both ends reach 1.
    const float raw = static_cast<float>(SDL_GameControllerGetAxis(pad, axis));
    return raw < 0.0f ? raw / 32768.0f : raw / 32767.0f;
}

bool buttonDown(SDL_GameController* pad, SDL_GameControllerButton button)
{
    return SDL_GameControllerGetButton(pad, button) == 1;
}

void takeUpFirstPad()
{
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count && heldPad == nullptr; ++index)
        if (SDL_IsGameController(index)) heldPad = SDL_GameControllerOpen(index);
}
}  // namespace

std::string startGamepads()
{
    if (started) return "";
    // The game's own main runs; SDL's would want to be the program's entry.
    SDL_SetMainReady();
    // Ctrl+C and a terminate signal end the game as before, not as an SDL event nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return SDL_GetError();
    // The state is read by polling: no event queue fills up unread.
    SDL_GameControllerEventState(SDL_IGNORE);
    SDL_JoystickEventState(SDL_IGNORE);
    started = true;
    return "";
}

GamepadState pollGamepad()
{
    GamepadState state;
    if (!started) return state;
    driveTestPad();
    // Reads every pad and notices pads plugged in or pulled out since the last frame.
    SDL_GameControllerUpdate();
    if (heldPad != nullptr && !SDL_GameControllerGetAttached(heldPad)) {
        SDL_GameControllerClose(heldPad);
        heldPad = nullptr;
    }
    if (heldPad == nullptr) takeUpFirstPad();
    if (heldPad == nullptr) return state;
    state.connected = true;
    state.leftX = stickValue(heldPad, SDL_CONTROLLER_AXIS_LEFTX);
    // SDL's y runs downwards.
    state.leftY = -stickValue(heldPad, SDL_CONTROLLER_AXIS_LEFTY);
    state.rightX = stickValue(heldPad, SDL_CONTROLLER_AXIS_RIGHTX);
    state.rightY = -stickValue(heldPad, SDL_CONTROLLER_AXIS_RIGHTY);
    state.buttonA = buttonDown(heldPad, SDL_CONTROLLER_BUTTON_A);
    state.start = buttonDown(heldPad, SDL_CONTROLLER_BUTTON_START);
    state.back = buttonDown(heldPad, SDL_CONTROLLER_BUTTON_BACK);
    return state;
}

void stopGamepads()
{
    if (!started) return;
    if (heldPad != nullptr) SDL_GameControllerClose(heldPad);
    heldPad = nullptr;
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_Quit();
    started = false;
}
