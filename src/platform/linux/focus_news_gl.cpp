// The keyboard focus watched on an X connection of the game's own: it takes the focus and pointer
// crossing events of the game's window and its top-level frame, and each look drains them without
// waiting on the server (the GL connection's events are freeglut's to read).
#include "platform/focus_news.h"

#include "focus_events.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

namespace {
struct FocusWatch {
    Display* connection = nullptr;
    bool unavailable = false;  // the connection could not be made: nothing is watched
    Window window = 0;         // the game's window, as last watched
    Window topLevel = 0;       // the root's child that holds it: a window manager's frame, or itself
};
FocusWatch watch;

int (*earlierErrorHandler)(Display*, XErrorEvent*) = nullptr;

// A frame can be gone by the time the watch's request about it arrives: an error the watch ignores,
// where Xlib's default would end the program. Other connections' errors go where they went before.
int ignoreWatchErrors(Display* display, XErrorEvent* error)
{
    if (display == watch.connection) return 0;
    return earlierErrorHandler != nullptr ? earlierErrorHandler(display, error) : 0;
}

Window topLevelOf(Display* display, Window window)
{
    for (;;) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count)) return window;
        if (children) XFree(children);
        if (parent == root || parent == 0) return window;
        window = parent;
    }
}

// With the focus following the pointer the keys go to the top-level under it, which is the frame
// under a window manager: its crossings count as well as the window's own.
void watchTopLevel()
{
    const Window topLevel = topLevelOf(watch.connection, watch.window);
    if (watch.topLevel != 0 && watch.topLevel != watch.window && watch.topLevel != topLevel)
        XSelectInput(watch.connection, watch.topLevel, NoEventMask);
    if (topLevel != watch.window)
        XSelectInput(watch.connection, topLevel, FocusChangeMask | EnterWindowMask | LeaveWindowMask);
    watch.topLevel = topLevel;
    // In force before the focus is asked next: a change after that answer comes as an event.
    XSync(watch.connection, False);
}

bool startWatching(Display* gameDisplay, Window window)
{
    if (watch.connection == nullptr) {
        watch.connection = XOpenDisplay(DisplayString(gameDisplay));
        if (watch.connection == nullptr) {
            watch.unavailable = true;
            return false;
        }
        earlierErrorHandler = XSetErrorHandler(ignoreWatchErrors);
    }
    watch.window = window;
    watch.topLevel = 0;
    // Structure: a window manager putting the window into its frame.
    XSelectInput(watch.connection, window, FocusChangeMask | EnterWindowMask | LeaveWindowMask | StructureNotifyMask);
    watchTopLevel();
    return true;
}
}  // namespace

FocusNews focusNewsSinceLastLook()
{
    if (watch.unavailable) return FocusNews::unwatched;
    Display* gameDisplay = glXGetCurrentDisplay();
    const Window window = glXGetCurrentDrawable();
    if (gameDisplay == nullptr || window == 0) return FocusNews::unwatched;
    if (window != watch.window)
        return startWatching(gameDisplay, window) ? FocusNews::mayHaveChanged : FocusNews::unwatched;
    bool mayHaveChanged = false;
    bool reframed = false;
    while (XPending(watch.connection) > 0) {
        XEvent event;
        XNextEvent(watch.connection, &event);
        const bool crossing = event.type == EnterNotify || event.type == LeaveNotify;
        switch (meaningOfXEvent(event.type, crossing ? event.xcrossing.detail : 0)) {
        case FocusEventMeaning::nothing:
            break;
        case FocusEventMeaning::askAgain:
            mayHaveChanged = true;
            break;
        case FocusEventMeaning::watchAgain:
            mayHaveChanged = reframed = true;
            break;
        }
    }
    if (reframed) watchTopLevel();
    return mayHaveChanged ? FocusNews::mayHaveChanged : FocusNews::quiet;
}
