// The text overlay: bubbles left, the status column while a toggle is on, the pause, the win, the
// new-game question and the controls screen, in outlined text that scales with the window.
#pragma once

#include <string>
#include <vector>

constexpr int overlayTextSize = 64;

// The overlay's own lines and counters, written by the overlay only.
struct OverlayState {
    char bubblesText[overlayTextSize] = {};
    char fpsText[overlayTextSize] = {};
    int fpsFrameCount = 0;
    int fpsLastTime = 0;
    int overlayLineY = 0;
};
extern OverlayState overlayState;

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
OverlayTextSize overlayTextSizeFor(int height);
// The same sizes around capitals of `cap` pixels.
OverlayTextSize overlayTextSizeForCap(float cap);
// How far the ink reaches from a stroke's centre line, outline included.
float inkReach(const OverlayTextSize& size);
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
extern const char* const newGameQuestion;
// How to start a shorter game, in two lines under the new-game question and the win's lines.
constexpr int shorterGameHintLines = 2;
extern const char* const shorterGameHint[shorterGameHintLines];


// The controls, as the README's table lists them.
struct ControlLine {
    const char* input;
    const char* effect;
};
constexpr int controlLineCount = 17;
extern const ControlLine controlLines[controlLineCount];
extern const char* const controlsTitle;

// One line of text at its place: pen x, baseline y down from the top.
struct PlacedText {
    std::string text;
    float x, baselineY;
    bool heading;  // the title and the inputs, in the message colour; the effects in the status colour
};
// The controls screen for a window: the table in the middle, as large as fits.
struct ControlsScreen {
    OverlayTextSize size;
    std::vector<PlacedText> texts;
};
// Capitals are never smaller than this share of the height: with the stroke the ink stays above 2.5 %.
constexpr float smallestControlsCapShare = 0.0222f;
ControlsScreen layOutControls(int width, int height);
// A game's first seconds of world time show a line that says where the controls are.
extern const char* const controlsHint;
constexpr float controlsHintSeconds = 8.0f;
// A click that found no column below the fish: for a while one line says how to drop.
constexpr const char* dropMissText = "Swim over the pyramid to drop the bubble";
constexpr float dropMissMilliseconds = 2500.0f;
extern const float dropMissColour[3];
void showDropMissCue(float nowMs);
void hideDropMissCue();
bool dropMissCueShown(float nowMs);
// The same cue, in the same place and colour, with another text: why a click took nothing.
void showMissCue(const char* text, float nowMs);
const char* missCueText();

// What the overlay shows in one frame when the controls screen is off.
struct OverlayContent {
    std::string bubbleLine;
    std::vector<std::string> statusLines;  // the column at the top left, its title first; empty while no toggle is on
    bool hint = false;
    bool dropMissCue = false;
    std::string missCueText = dropMissText;  // what the cue says while it shows
    std::vector<std::string> messages;  // the win, the question, the pause: centred, the last one lowest
};
struct OverlayLine {
    std::string text;
    float x, baselineY;  // pen x, baseline down from the top
    const float* colour;
};
struct OverlayLayout {
    OverlayTextSize size;
    std::vector<OverlayLine> lines;
};
// The lines at their places for a window: at the overlay's own size where they fit; where they do
// not (a small window, a large text scale), wrapped, smaller and, as a last resort, without the hint,
// so no line runs into another or off the window.
OverlayLayout layOutOverlay(int width, int height, const OverlayContent& content);

void drawOverlay();
void beginOverlayProjection();
// Flat triangles in one colour (x, y per corner, pixels down from the top) under the overlay projection.
void drawFlatTriangles(const std::vector<float>& corners, const float colour[3]);
// One line of overlay text in the fill colour on its outline, its pen at x and its baseline
// baselineY pixels down from the top, sized for the current window. Needs the overlay projection
// (beginOverlayProjection) and leaves GL's state as it found it.
void drawOverlayText(const char* text, float x, float baselineY, const float colour[3]);
