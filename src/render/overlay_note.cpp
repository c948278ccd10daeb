// The overlay note's text and how long it lasts.
#include "render/overlay_note.h"

namespace {
std::string noteText;
float noteStart = 0.0f;
}  // namespace

void showOverlayNote(const std::string& text, float nowMs)
{
    noteText = text;
    noteStart = nowMs;
}

std::string overlayNoteAt(float nowMs)
{
    if (nowMs < noteStart || nowMs - noteStart >= overlayNoteMilliseconds) return "";
    return noteText;
}
