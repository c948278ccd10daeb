// Screenshots: the frame's pixels as a PNG in the player's pictures folder, under Reefward/, named
// by the date and time.
#pragma once

#include <ctime>
#include <string>
#include <vector>

// "reefward-2027-01-03-20-15-30.png" for that local time: sorts by time, and no character that a
// file system or a script would stumble on.
std::string screenshotFileName(const std::tm& when);

// The picture as PNG bytes, from 8-bit RGB rows bottom row first as GL reads them; empty when DevIL
// cannot encode it.
std::vector<unsigned char> encodePng(int width, int height, const unsigned char* rgbBottomUp);

// Writes the picture into picturesFolder/Reefward (made when missing) under the time's name, with
// "-2", "-3"... when that is taken. Gives the one line to show: where it went, or why it was not saved.
std::string saveScreenshot(const std::string& picturesFolder, const std::tm& when, int width, int height,
                           const unsigned char* rgbBottomUp);
