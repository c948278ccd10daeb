// The screenshot note's text and how long it lasts.
#include "render/screenshot_note.h"

bool drawingScreenshotFrame = false;

namespace {
std::string noteText;
float noteStart = 0.0f;
}  // namespace

void showScreenshotNote(const std::string& text, float nowMs)
{
    noteText = text;
    noteStart = nowMs;
}

std::string screenshotNoteAt(float nowMs)
{
    if (nowMs < noteStart || nowMs - noteStart >= screenshotNoteMilliseconds) return "";
    return noteText;
}
