// The shared table of held character keys and toggled special keys that every frame reads.
#pragma once

constexpr int keyTableSize = 256;

// Character keys and special keys share entries: F8 and Backspace are 8, F9 and Tab 9, Left and 'd' 100.
extern unsigned char KeyTable[keyTableSize];

void pressCharacterKey(unsigned char key);
// Clears the key's entry; for a letter also the entries its other forms (other case, Ctrl) set while held.
void releaseCharacterKey(unsigned char key);
// Flips the entry of a function, arrow or navigation key and returns its new value; any other code
// (modifiers, keys outside that set) changes nothing and gives -1.
int toggleSpecialKey(int code);
// Everything released and untoggled, as at start.
void clearKeyTable();

constexpr unsigned char escapeKey = 27;
constexpr int frameRateEntry = 2;
constexpr int wireframeEntry = 3;
constexpr int cullingEntry = 8;
constexpr int transparencyOffEntry = 9;
