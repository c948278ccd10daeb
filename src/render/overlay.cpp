// PLACEHOLDER: replaced by the world module.
#include "render/overlay.h"
char bubblesText[overlayTextSize] = {};
char fpsText[overlayTextSize] = {};
int fpsFrameCount = 0;
int fpsLastTime = 0;
int overlayLineY = 0;
void countFrameForRate(int) {}
