// The options screen as drawn: whether it is open, its model, and its lines laid out for a window.
#pragma once

#include "core/options_screen.h"
#include "render/overlay.h"

#include <vector>

// Written by the options keys (app/options_keys.h), read by the overlay.
struct OptionsView {
    bool open = false;
    OptionsScreen screen;
};
extern OptionsView optionsView;

extern const char* const optionsTitle;
extern const char* const optionsFooter[2];
// When a change comes into force, as the screen says it.
const char* takesEffectText(SettingTakesEffect when);

// The title, one row per setting (name, value, when it takes effect; the selected one marked and
// in the message colour) and the footer, as large as fits the window, the block in its middle.
OverlayLayout layOutOptions(int width, int height, const OptionsScreen& screen);
