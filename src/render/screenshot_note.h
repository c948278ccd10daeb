// The screenshot key's note: where the picture went (or why not), shown for a few seconds, and the
// frame the picture is taken from, which leaves out the screens drawn over the game and the note.
#pragma once

#include <string>

constexpr float screenshotNoteMilliseconds = 4000.0f;

void showScreenshotNote(const std::string& text, float nowMs);
// The note while it is shown, else "".
std::string screenshotNoteAt(float nowMs);

// Set while the frame for a screenshot is drawn: the overlay then draws the game's own lines only,
// without the controls screen, the options screen or the note of an earlier screenshot.
extern bool drawingScreenshotFrame;
