// Records key presses, releases and special-key toggles in the shared key table.
#include "app/keytable.h"

#include "core/settings.h"
#include "platform/key_places.h"

unsigned char KeyTable[keyTableSize] = {};

namespace {
// Entries set by a character key still held down, as opposed to special-key toggles.
bool heldByPress[keyTableSize] = {};
// Entries from 1 to 26 set by a letter pressed with Ctrl, as opposed to Tab, Backspace or Enter.
bool heldAsControlForm[keyTableSize] = {};
// Bit i: the key at keyPlaces[i] is down.
unsigned placesHeld = 0;

bool isControlCode(unsigned char key) { return key >= 1 && key <= 26; }

// A letter key arrives as its lower-case, upper-case or control character (Ctrl+w is 23); a control
// code counts as a letter only when Ctrl was down.
bool isLetterForm(unsigned char key, bool withCtrl)
{
    return (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z') || (isControlCode(key) && withCtrl);
}

// The function keys, the arrows and the navigation block; the window system's own codes for
// modifier keys and the like would otherwise flip the entries of the letters they share codes with.
bool isClassicSpecialKey(int code) { return (code >= 1 && code <= 12) || (code >= 100 && code <= 108); }

// The function-key entries are the display settings; a held key sharing an entry sets them too.
void writeToggleSettings()
{
    settings.showFrameRate = KeyTable[frameRateEntry] != 0;
    settings.wireframe = KeyTable[wireframeEntry] != 0;
    settings.frustumCulling = KeyTable[cullingEntry] != 0;
    settings.transparencyOff = KeyTable[transparencyOffEntry] != 0;
}

void endHold(int entry)
{
    KeyTable[entry] = 0;
    heldByPress[entry] = false;
    heldAsControlForm[entry] = false;
    writeToggleSettings();
}
}  // namespace

unsigned char lowerCaseLetter(unsigned char key)
{
    return key >= 'A' && key <= 'Z' ? static_cast<unsigned char>(key | 0x20) : key;
}

void pressCharacterKey(unsigned char key, bool withCtrl)
{
    key = lowerCaseLetter(key);
    // M flips the sound's mute with each press; Ctrl+M arrives as Enter's code and flips nothing.
    if (key == 'm') settings.muted = !settings.muted;
    KeyTable[key] = 1;
    heldByPress[key] = true;
    heldAsControlForm[key] = isControlCode(key) && withCtrl;
    writeToggleSettings();
}

void releaseCharacterKey(unsigned char key, bool withCtrl)
{
    endHold(lowerCaseLetter(key));
    if (!isLetterForm(key, withCtrl)) return;
    // Ctrl pressed or let go while the letter was down changes the code its release arrives with:
    // end whichever of the letter's forms a press set, and leave toggles alone.
    const unsigned char lower = static_cast<unsigned char>(key <= 26 ? key + 'a' - 1 : key | 0x20);
    const unsigned char forms[] = {lower, static_cast<unsigned char>(lower - 'a' + 1)};
    for (unsigned char form : forms) {
        if (!heldByPress[form] || (isControlCode(form) && !heldAsControlForm[form])) continue;
        endHold(form);
    }
}

int toggleSpecialKey(int code)
{
    if (!isClassicSpecialKey(code)) return -1;
    KeyTable[code] = KeyTable[code] == 0 ? 1 : 0;
    writeToggleSettings();
    return KeyTable[code];
}

void holdKeysAtPlaces(unsigned placesDown) { placesHeld = placesDown; }

bool keyHeld(unsigned char letter)
{
    if (KeyTable[letter] != 0) return true;
    for (int place = 0; place < keyPlaceCount; ++place)
        if (keyPlaces[place].letter == letter && ((placesHeld >> place) & 1u) != 0) return true;
    return false;
}

void releaseHeldKeys()
{
    placesHeld = 0;
    for (int entry = 0; entry < keyTableSize; ++entry)
        if (heldByPress[entry]) endHold(entry);
}

void releaseLettersReportedUp(int (*letterKeyDown)(unsigned char letter))
{
    for (unsigned char letter = 'a'; letter <= 'z'; ++letter)
        if (heldByPress[letter] && letterKeyDown(letter) == 0) endHold(letter);
}

void clearKeyTable()
{
    placesHeld = 0;
    for (int entry = 0; entry < keyTableSize; ++entry) endHold(entry);
}
