// X11: what one event on a window the focus watch looks at means for the keyboard focus.
#pragma once

enum class FocusEventMeaning {
    nothing,     // the focus cannot have moved
    askAgain,    // it may have: focus in or out, or the pointer crossing into or out of a top-level
    watchAgain,  // the window went into another frame: watch that one, and ask
};
// type and detail as Xlib gives them (the game's window or its top-level frame); detail counts only
// for pointer crossings.
FocusEventMeaning meaningOfXEvent(int type, int detail);
