// F12: a PNG of the frame as shown, into the player's pictures folder.
#pragma once

// Asks for a screenshot of the next frame drawn.
void askForScreenshot();
// Whether the frame about to be drawn is the one for a screenshot: it is drawn without the screens
// over the game and without the note.
bool screenshotWanted();
// Reads the finished frame from the back buffer, saves it and shows where (or why not) in the
// overlay, on standard output and on the tests' channel. Does nothing unless one was asked for.
void saveWantedScreenshot();
