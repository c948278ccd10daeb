// The places of the keys read by place, as each system names them, and the lookups that need no system.
#include "platform/key_places.h"

#include <cstring>

const KeyPlace keyPlaces[keyPlaceCount] = {
    {'w', "AD02", 25, 0x11},
    {'a', "AC01", 38, 0x1E},
    {'s', "AC02", 39, 0x1F},
    {'d', "AC03", 40, 0x20},
    {'x', "AB02", 53, 0x2D},
};

int keyPlaceOfXkbName(const char* name)
{
    for (int place = 0; place < keyPlaceCount; ++place)
        if (std::strncmp(name, keyPlaces[place].xkbName, 4) == 0) return place;
    return -1;
}

unsigned keyPlacesInKeymap(const char keymap[32], const int keycodes[keyPlaceCount])
{
    unsigned down = 0;
    for (int place = 0; place < keyPlaceCount; ++place) {
        const int code = keycodes[place];
        if (code < 0 || code > 255) continue;
        if ((static_cast<unsigned char>(keymap[code / 8]) >> (code % 8)) & 1u) down |= 1u << place;
    }
    return down;
}
