// The overlay's texts, its text size and the frame-rate counter behind the "-> FPS" line.
#include "render/overlay.h"

#include "core/settings.h"
#include "render/stroke_font.h"

#include <algorithm>
#include <cstdio>

char bubblesText[overlayTextSize] = {};
char fpsText[overlayTextSize] = {};
int fpsFrameCount = 0;
int fpsLastTime = 0;
int overlayLineY = 0;

// Light enough to keep well over 4.5 : 1 against the black outline, whatever lies behind it.
const float bubbleLineColour[3] = {0.35f, 0.75f, 1.0f};
const float statusColour[3] = {1.0f, 1.0f, 1.0f};
const float messageColour[3] = {1.0f, 0.95f, 0.6f};
const float outlineColour[3] = {0.0f, 0.0f, 0.0f};

const char* const pausedByKeyText = "Paused - press P to go on";
const char* const pausedByFocusText = "Paused - click the game to go on";

namespace {
// Capitals at 2.6 % of the height: with the stroke the ink of a line is about 3 %.
constexpr float capShare = 0.026f;
// Below this a tiny window still gets text that can be read.
constexpr float smallestCap = 9.0f;
}  // namespace

OverlayTextSize overlayTextSizeFor(int windowHeight)
{
    // The player's text scale goes on top, so it can take the text below the smallest size as well.
    const float cap = std::max(smallestCap, capShare * static_cast<float>(windowHeight)) * settings.textScale;
    OverlayTextSize size;
    size.unit = cap / fontCapUnits;
    size.strokeWidth = std::max(2.0f, 0.14f * cap);
    size.outlineWidth = std::max(1.5f, 0.1f * cap);
    // Room for a descender above the next line's capitals, both outlined.
    size.linePitch = 1.7f * cap;
    size.margin = std::max(6.0f, 0.6f * cap);
    return size;
}

float inkAbove(const OverlayTextSize& size) { return fontCapUnits * size.unit + size.strokeWidth / 2 + size.outlineWidth; }

float inkBelow(const OverlayTextSize& size)
{
    return fontDescentUnits * size.unit + size.strokeWidth / 2 + size.outlineWidth;
}

float overlayTextWidth(const char* text, const OverlayTextSize& size)
{
    return textWidthUnits(text) * size.unit + size.strokeWidth / 2 + size.outlineWidth;
}

namespace {
bool dropMissCueOn = false;
float dropMissCueStart = 0.0f;
}  // namespace

void formatBubblesText(int liveBubbles)
{
    std::snprintf(bubblesText, sizeof bubblesText, "Bubbles left: %d", liveBubbles);
}

void countFrameForRate(int nowMs)
{
    ++fpsFrameCount;
    const int elapsed = nowMs - fpsLastTime;
    // The counter is not reset when the line is switched on, so the first value after a long pause
    // spreads the few frames counted since over the whole pause.
    if (elapsed > 1000) {
        std::snprintf(fpsText, sizeof fpsText, "-> FPS:%4.2f", fpsFrameCount * 1000.0 / elapsed);
        fpsLastTime = nowMs;
        fpsFrameCount = 0;
    }
}

void showDropMissCue(float nowMs)
{
    dropMissCueOn = true;
    dropMissCueStart = nowMs;
}

void hideDropMissCue() { dropMissCueOn = false; }

bool dropMissCueShown(float nowMs)
{
    return dropMissCueOn && nowMs >= dropMissCueStart && nowMs - dropMissCueStart < dropMissMilliseconds;
}
