// The text overlay: bubbles left, the status column while a toggle is on, and the pause, in
// outlined text that scales with the window.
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

// The size of the overlay's text for a window of that height, in pixels. Capitals and ascenders
// are a fixed share of the height, so a line reads the same on any screen; the player's text scale
// multiplies it.
struct OverlayTextSize {
    float unit;          // one grid unit of the font (render/stroke_font.h)
    float strokeWidth;
    float outlineWidth;  // the dark ring around every stroke
    float linePitch;     // baseline to baseline
    float margin;        // from the window's edges to the nearest ink
};
OverlayTextSize overlayTextSizeFor(int windowHeight);
// How far the ink reaches above and below the baseline, outline included.
float inkAbove(const OverlayTextSize& size);
float inkBelow(const OverlayTextSize& size);
// From the pen position to the right edge of the ink, outline included.
float overlayTextWidth(const char* text, const OverlayTextSize& size);

// The fill colours; every one is drawn on the same near-black outline.
extern const float bubbleLineColour[3];
extern const float statusColour[3];
extern const float messageColour[3];
extern const float outlineColour[3];

// The world stands still: with P, or because the window lost the keyboard focus.
extern const char* const pausedByKeyText;
extern const char* const pausedByFocusText;
// A click that found no column below the fish: for a while one line says how to drop.
constexpr const char* dropMissText = "Swim over the pyramid to drop the bubble";
constexpr float dropMissMilliseconds = 2500.0f;
void showDropMissCue(float nowMs);
void hideDropMissCue();
bool dropMissCueShown(float nowMs);

void drawOverlay();
void beginOverlayProjection();
// One line of overlay text in the fill colour on its outline, its pen at x and its baseline
// baselineY pixels down from the top, sized for the current window. Needs the overlay projection
// (beginOverlayProjection) and leaves GL's state as it found it.
void drawOverlayText(const char* text, float x, float baselineY, const float colour[3]);
