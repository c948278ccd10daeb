// What the game's window starts with, shared by the game's entry and the frame check's driver: the
// callbacks, and the GL state before and after the data loads.
#pragma once

// Keyboard, mouse, window and drawing callbacks; the frames' timer is armed by whoever runs the loop.
void registerWindowCallbacks();
// Culling, depth, textures, no cursor and no key repeat, before anything loads.
void setStartGlState();
// After loading: the loaders leave GL_DECAL, the game starts from GL_REPLACE (each pass sets what it
// needs) and from the water's clear colour.
void takeLoadedGlState();
