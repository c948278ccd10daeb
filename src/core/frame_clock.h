// Frame timing and window size shared by the camera, the animations, the particles and the overlay,
// and the pause that stands the world's clock still.
#pragma once

// The frame's time and the pause, written by this module's functions only (tests set them directly).
struct FrameTime {
    float frameDelta = 0.0f;     // seconds between the two latest frame-time samples; 0 while the world stands still
    float lastFrameTime = 0.0f;  // milliseconds since start-up at the latest sample
    float worldTimeMs = 0.0f;    // milliseconds the world has run, the sum of the deltas: still in a pause
    // Two reasons for the world to stand still: the player paused with P, or the window lost the
    // keyboard focus. Either one stops it; it runs only when neither holds.
    bool pausedByKey = false;
    bool pausedByFocus = false;
};
extern FrameTime frameTime;
// The window's size in pixels, written by the window's reshape callback only.
struct WindowExtent {
    int windowWidth = 0;
    int windowHeight = 0;
};
extern WindowExtent windowExtent;

// Takes a frame-time sample at nowMs (milliseconds since start-up).
void sampleFrameTime(float nowMs);

bool worldStopped();
// Set at nowMs. Stopping zeroes frameDelta at once, so what runs before the next sample (movement,
// the fish's keyframes, the caustics) takes no step either; running again counts from nowMs, so
// the first frame after a pause advances by one frame's time, not by the pause.
void setPausedByKey(bool paused, float nowMs);
void setPausedByFocus(bool paused, float nowMs);
// A new game: the world's clock at zero with no time passed, and the next sample measures from nowMs.
void restartFrameClock(float nowMs);
