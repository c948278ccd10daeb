// Whether the game's window may have gained or lost the keyboard focus, from what the window system
// tells a watch of the game's own: asking the focus costs round trips, so it is asked only then.
#pragma once

enum class FocusNews {
    quiet,           // nothing since the last look could have moved the focus
    mayHaveChanged,  // something did, or the watch has just started: ask
    unwatched,       // the window system tells nothing: the caller asks on its own schedule
};

// Takes in what was told since the last call, without waiting on the window system.
FocusNews focusNewsSinceLastLook();
