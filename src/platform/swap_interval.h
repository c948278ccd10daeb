// Asking the GL driver to swap buffers in step with the display's refresh, through whichever
// swap-control extension the window system offers.
#pragma once

// What the request needs from the window system: the names of its extensions (space separated, as
// the system lists them) and their entry points by name. The game uses the system's own; tests put
// stand-ins in their place.
struct SwapControlAccess {
    const char* extensions;
    void* (*lookUp)(const char* name);
};

// The current context's window system. Only with a GL context current.
SwapControlAccess systemSwapControl();

// Asks for `interval` refreshes between buffer swaps (1: with the display's refresh; 0: swap as soon
// as a frame is drawn) through the first extension that can give it. Gives the extension's name, or
// nullptr when none can: then nothing was asked and the driver keeps its own choice.
const char* requestSwapInterval(int interval, const SwapControlAccess& access);

// Whether the space-separated list holds the name whole: "GLX_EXT_swap_control" is not in
// "GLX_EXT_swap_control_tear".
bool extensionListed(const char* extensions, const char* name);
