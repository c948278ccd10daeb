// The player's settings that every module reads: the display toggles the function keys flip, and the
// options the settings file and the command line choose at start, among them sound's volume and mute.
#pragma once

enum class WindowMode { fullScreen, windowed };
enum class BubblePalette { original, colourBlind };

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
    BubblePalette bubblePalette = BubblePalette::original;
    float textScale = 1.0f;            // the overlay's text size against its usual one
    bool multisampling = true;         // smoothed edges; off for a weak machine
    float volume = 1.0f;           // the whole sound's level, 0 to 1
    bool muted = false;            // no sound at all; M flips it
    bool vsync = true;             // ask the driver to swap with the display's refresh
    int maxFps = 0;                // frames a second at most; 0: as many as the loop gives
};

// Written by the key table, the settings file and the command line; read by the frame, the passes
// and the overlay.
extern Settings settings;
