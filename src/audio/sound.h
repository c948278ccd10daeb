// The game's sound through OpenAL: the loops, the event sounds and the listener, played on the
// default device, or rendered into memory for the tests and the benchmark.
#pragma once

#include "audio/sound_rules.h"

#include <cstdint>
#include <vector>

// Opens the default device and starts every loop. Where no device opens: one line on standard
// error and false; the game then runs silently, every other call here doing nothing.
bool startSound();
// The same on a device that renders 16-bit stereo frames at `rate` only when renderSound asks, with
// only the given loops playing.
bool startRenderedSound(int rate, const std::vector<Sound>& loops);
// The next frameCount frames of a rendered device, left and right interleaved.
void renderSound(std::int16_t* frames, int frameCount);
void stopSound();

// Starts an event's sound at its place in the world, at once.
void playSound(Sound sound, const Vec3f& where);
// The pyramid has just emptied: the game is won, and the trapdoor above the caged fish creaks open.
void playPyramidCleared(const Vec3f& cagedFish);
// Once a frame: the listener follows the camera, levels follow distances, the volume and mute; while
// the game is paused the world's sounds hold where they are and go on when it goes on.
void updateSound(const Camera& camera, const Settings& settings, bool paused);
