// The text overlay: bubbles left, and the status column while a toggle is on.
#pragma once

constexpr int overlayTextSize = 64;

extern char bubblesText[overlayTextSize];
extern char fpsText[overlayTextSize];
extern int fpsFrameCount;
extern int fpsLastTime;
extern int overlayLineY;

// Writes the bubble line for the number of live pyramid bubbles.
void formatBubblesText(int liveBubbles);
// Counts one frame with the rate shown; rewrites fpsText when more than 1000 ms passed since the last update.
void countFrameForRate(int nowMs);

// A click that found no column below the fish: for a while one line says how to drop.
constexpr const char* dropMissText = "Swim over the pyramid to drop the bubble";
constexpr float dropMissMilliseconds = 2500.0f;
void showDropMissCue(float nowMs);
void hideDropMissCue();
bool dropMissCueShown(float nowMs);

void drawOverlay();
void beginOverlayProjection();
