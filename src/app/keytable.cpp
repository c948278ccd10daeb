// Records key presses, releases and special-key toggles in the shared key table.
#include "app/keytable.h"

unsigned char KeyTable[keyTableSize] = {};

void pressCharacterKey(unsigned char key) { KeyTable[key] = 1; }

void releaseCharacterKey(unsigned char key) { KeyTable[key] = 0; }

int toggleSpecialKey(int code)
{
    if (code < 0 || code >= keyTableSize) return -1;
    KeyTable[code] = KeyTable[code] == 0 ? 1 : 0;
    return KeyTable[code];
}
