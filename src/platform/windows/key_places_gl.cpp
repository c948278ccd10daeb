// Keys by place on Windows: each place's scan code turned into the virtual key the active layout
// gives it, whose state the system keeps.
#include "platform/key_places.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cctype>

namespace {
// The virtual key at a place. A keyboard that reports no such scan code (wine gives the keys of an X
// layout it does not recognise invented codes, and their letters from the layout's Latin group)
// leaves the place's own letter.
UINT virtualKeyAt(const KeyPlace& place)
{
    const UINT mapped = MapVirtualKeyW(static_cast<UINT>(place.scanCode), MAPVK_VSC_TO_VK);
    return mapped != 0 ? mapped : static_cast<UINT>(std::toupper(place.letter));
}
}  // namespace

unsigned keyPlacesDown()
{
    unsigned down = 0;
    for (int place = 0; place < keyPlaceCount; ++place)
        if ((GetAsyncKeyState(static_cast<int>(virtualKeyAt(keyPlaces[place]))) & 0x8000) != 0) down |= 1u << place;
    return down;
}

int letterKeyDown(unsigned char letter)
{
    const SHORT typedBy = VkKeyScanW(static_cast<WCHAR>(letter));
    if (typedBy == -1) return -1;
    return (GetAsyncKeyState(LOBYTE(typedBy)) & 0x8000) != 0 ? 1 : 0;
}
