// What an X event on a watched window says about the keyboard focus.
#include "focus_events.h"

#include <X11/X.h>

FocusEventMeaning meaningOfXEvent(int type, int detail)
{
    switch (type) {
    case FocusIn:
    case FocusOut:
        return FocusEventMeaning::askAgain;
    // With the focus following the pointer (PointerRoot) the keys go to the top-level under it. A
    // move between a window and one inside it leaves that top-level as it was.
    case EnterNotify:
    case LeaveNotify:
        return detail == NotifyInferior ? FocusEventMeaning::nothing : FocusEventMeaning::askAgain;
    case ReparentNotify:
        return FocusEventMeaning::watchAgain;
    default:
        return FocusEventMeaning::nothing;
    }
}
