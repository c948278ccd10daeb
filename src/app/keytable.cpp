// Records key presses, releases and special-key toggles in the shared key table.
#include "app/keytable.h"

unsigned char KeyTable[keyTableSize] = {};

namespace {
// Entries set by a character key still held down, as opposed to special-key toggles.
bool heldByPress[keyTableSize] = {};

// A letter key arrives as its lower-case, upper-case or control character (Ctrl+w is 23).
bool isLetterForm(unsigned char key)
{
    return (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z') || (key >= 1 && key <= 26);
}

// The function keys, the arrows and the navigation block; the window system's own codes for
// modifier keys and the like would otherwise flip the entries of the letters they share codes with.
bool isClassicSpecialKey(int code) { return (code >= 1 && code <= 12) || (code >= 100 && code <= 108); }
}  // namespace

void pressCharacterKey(unsigned char key)
{
    KeyTable[key] = 1;
    heldByPress[key] = true;
}

void releaseCharacterKey(unsigned char key)
{
    KeyTable[key] = 0;
    heldByPress[key] = false;
    if (!isLetterForm(key)) return;
    // Shift or Ctrl pressed or let go while the letter was down change the code its release arrives
    // with: end whichever of the letter's forms a press set, and leave toggles alone.
    const unsigned char lower = static_cast<unsigned char>(key <= 26 ? key + 'a' - 1 : key | 0x20);
    const unsigned char forms[] = {lower, static_cast<unsigned char>(lower - 0x20),
                                   static_cast<unsigned char>(lower - 'a' + 1)};
    for (unsigned char form : forms) {
        if (!heldByPress[form]) continue;
        KeyTable[form] = 0;
        heldByPress[form] = false;
    }
}

int toggleSpecialKey(int code)
{
    if (!isClassicSpecialKey(code)) return -1;
    KeyTable[code] = KeyTable[code] == 0 ? 1 : 0;
    return KeyTable[code];
}

void clearKeyTable()
{
    for (int entry = 0; entry < keyTableSize; ++entry) {
        KeyTable[entry] = 0;
        heldByPress[entry] = false;
    }
}
