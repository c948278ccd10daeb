// The overlay's texts and the frame-rate counter behind the "-> FPS" line.
#include "render/overlay.h"

#include <cstdio>

char bubblesText[overlayTextSize] = {};
char fpsText[overlayTextSize] = {};
int fpsFrameCount = 0;
int fpsLastTime = 0;
int overlayLineY = 0;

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
