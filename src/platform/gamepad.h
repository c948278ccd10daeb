// Game controllers through SDL's game-controller layer, polled once a frame: freeglut keeps main,
// the window and the loop.
#pragma once

#include <string>

// One pad as a frame reads it. Sticks run from -1 to 1: x to the right, y away from the player
// (pushed up); a pad at rest reads close to 0 but not always 0, which the dead zone takes care of.
struct GamepadState {
    bool connected = false;  // a pad is taken up; with none every other field is at rest
    float leftX = 0.0f;
    float leftY = 0.0f;
    float rightX = 0.0f;
    float rightY = 0.0f;
    bool buttonA = false;    // the bottom face button
    bool start = false;
    bool back = false;
};

// Starts SDL's game-controller part alone (no video, no audio, no signal handlers of its own).
// Gives "" when it runs, else what stopped it: then no pad is ever taken up.
std::string startGamepads();
// Takes up the first pad plugged in if none is held, lets go of a pad pulled out, and reads the held
// one. Without a started layer or a pad: a state at rest, not connected.
GamepadState pollGamepad();
// Lets go of the pad and stops SDL.
void stopGamepads();
