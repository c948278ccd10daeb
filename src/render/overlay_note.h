// A note in the overlay for a few seconds: where a screenshot went (or why not), why settings were
// not saved; and the frame a screenshot is taken from, which leaves out the screens drawn over the
// game and the note.
#pragma once

#include <string>

constexpr float overlayNoteMilliseconds = 4000.0f;

void showOverlayNote(const std::string& text, float nowMs);
// The note while it is shown, else "".
std::string overlayNoteAt(float nowMs);
