// The keys the game also reads by their place on the keyboard, whatever layout is active: where a US
// layout has W, A, S, D and X. Each system names a place its own way.
#pragma once

struct KeyPlace {
    unsigned char letter;  // the key table entry the place stands for
    char xkbName[5];       // X11: the XKB key name, the same under every layout
    int evdevKeycode;      // X11 when the server names no keys: the evdev code + 8
    int scanCode;          // Windows: the set-1 scan code
};

constexpr int keyPlaceCount = 5;
extern const KeyPlace keyPlaces[keyPlaceCount];

// The place with this XKB key name (four characters, not necessarily terminated), or -1.
int keyPlaceOfXkbName(const char* name);
// The places (bit i for keyPlaces[i]) whose X key codes are down in a keymap bitmap as XQueryKeymap
// fills it (key code k is bit k % 8 of byte k / 8).
unsigned keyPlacesInKeymap(const char keymap[32], const int keycodes[keyPlaceCount]);

// Which places hold a key down now (bit i for keyPlaces[i]); 0 when the system cannot tell. The
// systems answer for the whole keyboard, so ask only while the game's window has the focus.
unsigned keyPlacesDown();

// Whether the key that types this lower-case letter in the active layout is down now: 1 down, 0 up,
// -1 the system cannot tell. Windows answers (a window minimised under wine may hear neither the
// key's release nor that it was hidden); X reports every release or lost focus itself, so it says -1.
int letterKeyDown(unsigned char letter);
