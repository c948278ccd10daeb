// The player's settings that every module reads: the display toggles the function keys flip, and the
// sound's volume and mute.
#pragma once

struct Settings {
    bool showFrameRate = false;    // the overlay's frame-rate line
    bool wireframe = false;        // polygons drawn as outlines
    bool frustumCulling = false;   // scenery and pyramid outside the view are skipped
    bool transparencyOff = false;  // caustics, particles, mirror and trapdoor drawn without blending
    float volume = 1.0f;           // the whole sound's level, 0 to 1
    bool muted = false;            // no sound at all; M flips it
};

// Written by the key table; read by the frame, the passes and the overlay.
extern Settings settings;
