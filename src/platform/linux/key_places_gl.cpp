// Keys by place on X11: the key codes the server's XKB names give the places, read from the keymap.
#include "platform/key_places.h"

#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace {
// Key codes follow the keyboard, not the layout: looked up once per display. A server without key
// names keeps the evdev codes that every current X server uses.
const int* placeKeycodes(Display* display)
{
    static Display* lookedUpFor = nullptr;
    static int keycodes[keyPlaceCount] = {};
    if (display == lookedUpFor) return keycodes;
    lookedUpFor = display;
    for (int place = 0; place < keyPlaceCount; ++place) keycodes[place] = keyPlaces[place].evdevKeycode;
    XkbDescPtr keyboard = XkbGetMap(display, 0, XkbUseCoreKbd);
    if (keyboard == nullptr) return keycodes;
    if (XkbGetNames(display, XkbKeyNamesMask, keyboard) == Success && keyboard->names != nullptr &&
        keyboard->names->keys != nullptr) {
        for (int code = keyboard->min_key_code; code <= keyboard->max_key_code; ++code) {
            const int place = keyPlaceOfXkbName(keyboard->names->keys[code].name);
            if (place >= 0) keycodes[place] = code;
        }
    }
    XkbFreeKeyboard(keyboard, 0, True);
    return keycodes;
}
}  // namespace

unsigned keyPlacesDown()
{
    Display* display = glXGetCurrentDisplay();
    if (display == nullptr) return 0;
    char keymap[32] = {};
    XQueryKeymap(display, keymap);
    return keyPlacesInKeymap(keymap, placeKeycodes(display));
}

int letterKeyDown(unsigned char) { return -1; }
