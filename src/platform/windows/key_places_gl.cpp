// Keys by place on Windows: each place's scan code turned into the virtual key the active layout
// gives it, whose state the system keeps.
#include "platform/key_places.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

unsigned keyPlacesDown()
{
    unsigned down = 0;
    for (int place = 0; place < keyPlaceCount; ++place) {
        const UINT virtualKey = MapVirtualKeyW(static_cast<UINT>(keyPlaces[place].scanCode), MAPVK_VSC_TO_VK);
        if (virtualKey != 0 && (GetAsyncKeyState(static_cast<int>(virtualKey)) & 0x8000) != 0) down |= 1u << place;
    }
    return down;
}
