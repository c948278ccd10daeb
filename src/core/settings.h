// The player's settings that every module reads: the display toggles the function keys flip.
#pragma once

struct Settings {
    bool showFrameRate = false;    // the overlay's frame-rate line
    bool wireframe = false;        // polygons drawn as outlines
    bool frustumCulling = false;   // scenery and pyramid outside the view are skipped
    bool transparencyOff = false;  // caustics, particles, mirror and trapdoor drawn without blending
};

// Written by the key table; read by the frame, the passes and the overlay.
extern Settings settings;
