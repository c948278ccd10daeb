// The shared table of held character keys and toggled special keys that every frame reads.
#pragma once

constexpr int keyTableSize = 256;

// Character keys and special keys share entries: F8 and Backspace are 8, F9 and Tab 9, Left and 'd' 100.
extern unsigned char KeyTable[keyTableSize];

// Caps Lock or Shift must not change what a letter does: an upper-case letter as its lower case,
// any other key as it is.
unsigned char lowerCaseLetter(unsigned char key);
// A letter counts the same in either case: an upper-case letter sets the lower-case entry.
// withCtrl: Ctrl was down, so a code from 1 to 26 is a letter's control form (Ctrl+I is 9); without
// it such a code is a key of its own (Tab 9, Backspace 8, Enter 13).
void pressCharacterKey(unsigned char key, bool withCtrl);
// Clears the key's entry; for a letter also the entries its other forms (Ctrl) set while held. Tab,
// Backspace and Enter share codes with Ctrl+I, H and M: a letter's release ends such an entry only
// when a press of the letter with Ctrl set it.
void releaseCharacterKey(unsigned char key, bool withCtrl);
// Flips the entry of a function, arrow or navigation key and returns its new value; any other code
// (modifiers, keys outside that set) changes nothing and gives -1.
int toggleSpecialKey(int code);
// The movement keys held by their place on the keyboard, whatever character the layout gives them
// (bit i for keyPlaces[i] of platform/key_places.h), as the platform reports them this frame.
void holdKeysAtPlaces(unsigned placesDown);
// Whether a movement letter's key is held: its entry (the character, in either case, or a toggle
// sharing the entry) or the key at its place.
bool keyHeld(unsigned char letter);
// The window lost the keyboard focus: a key let go in another window never reports its release
// here, so every key held by a press or at its place counts as released. Special-key toggles are
// settings and stay.
void releaseHeldKeys();
// Ends the hold of every letter held by a press whose key the system reports up (letterKeyDown
// gives 1, 0 or -1 as platform/key_places.h's does): its release went to another window.
void releaseLettersReportedUp(int (*letterKeyDown)(unsigned char letter));
// Everything released and untoggled, as at start.
void clearKeyTable();

constexpr unsigned char escapeKey = 27;
constexpr int frameRateEntry = 2;
constexpr int wireframeEntry = 3;
constexpr int cullingEntry = 8;
constexpr int transparencyOffEntry = 9;
