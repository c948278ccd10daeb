// The player's settings that every module reads: the display toggles the function keys flip, and the
// options the settings file and the command line choose at start, among them sound's volume and mute.
#pragma once

enum class WindowMode { fullScreen, windowed };
enum class BubblePalette { original, colourBlind };
enum class NewBubbleColour { any, onPyramid };

// The rules a game is played by: chosen in the settings, and fixed for a game from its start.
struct GameRules {
    int bubbleColours = 6;  // 3 to 6: the colours of the pyramid and of every new free bubble
    // onPyramid: a new free bubble takes only colours the pyramid still holds, so the last few
    // bubbles do not wait for their colour to come round.
    NewBubbleColour newBubbleColour = NewBubbleColour::any;

    bool operator==(const GameRules& other) const
    {
        return bubbleColours == other.bubbleColours && newBubbleColour == other.newBubbleColour;
    }
    bool operator!=(const GameRules& other) const { return !(*this == other); }
};

struct WindowSize {
    int width;
    int height;
};

struct Settings {
    bool showFrameRate = false;    // the overlay's frame-rate line
    bool wireframe = false;        // polygons drawn as outlines
    bool frustumCulling = false;   // scenery and pyramid outside the view are skipped
    bool transparencyOff = false;  // caustics, particles, mirror and trapdoor drawn without blending

    WindowMode windowMode = WindowMode::fullScreen;
    WindowSize windowSize{1024, 768};  // the window's inner size when not full screen
    float mouseSensitivity = 1.0f;     // multiplies mouse look's 0.001 radian per pixel
    bool invertVerticalLook = false;   // moving the mouse up tilts the view the other way
    float padLookSensitivity = 1.0f;   // multiplies the right stick's look rate
    BubblePalette bubblePalette = BubblePalette::original;
    float textScale = 1.0f;            // the overlay's text size against its usual one
    bool multisampling = true;         // smoothed edges; off for a weak machine
    float volume = 1.0f;           // the whole sound's level, 0 to 1
    bool muted = false;            // no sound at all; M flips it
    GameRules gameRules;           // taken by the game at start and at every new game
    bool vsync = true;             // ask the driver to swap with the display's refresh
    int maxFps = 0;                // frames a second at most; 0: as many as the loop gives
    bool keepGame = true;          // the game in progress and the bests kept in the data folder
};

// Written by the key table, the settings file and the command line; read by the frame, the passes
// and the overlay.
extern Settings settings;
