// Frame timing and window size shared by the camera, the animations, the particles and the overlay,
// and the pause that stands the world's clock still.
#pragma once

extern float frameDelta;     // seconds between the two latest frame-time samples; 0 while the world stands still
extern float lastFrameTime;  // milliseconds since start-up at the latest sample
extern float worldTimeMs;    // milliseconds the world has run, the sum of the deltas: still in a pause
extern int windowWidth;
extern int windowHeight;

// Takes a frame-time sample at nowMs (milliseconds since start-up).
void sampleFrameTime(float nowMs);

// Two reasons for the world to stand still: the player paused with P, or the window lost the
// keyboard focus. Either one stops it; it runs only when neither holds.
extern bool pausedByKey;
extern bool pausedByFocus;
bool worldStopped();
// Set at nowMs. Stopping zeroes frameDelta at once, so what runs before the next sample (movement,
// the fish's keyframes, the caustics) takes no step either; running again counts from nowMs, so
// the first frame after a pause advances by one frame's time, not by the pause.
void setPausedByKey(bool paused, float nowMs);
void setPausedByFocus(bool paused, float nowMs);
