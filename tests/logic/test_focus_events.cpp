// Which X events say that the keyboard focus may have moved (X11 only: the Windows build has no X events).
#include "platform/linux/focus_events.h"

#include <gtest/gtest.h>

// After googletest: X's names (None) are macros.
#include <X11/X.h>

namespace {
// Feeds pairs of X event type and detail to meaningOfXEvent and compares the answer. Focus events
// ask again with each detail listed. Enter and leave events ask again too, except with
// NotifyInferior, where the pointer only passed between the window and a child inside it. Being
// reparented calls for a new watch, while moves, resizes and pointer motion mean nothing.
TEST(FocusEvents, FocusChangesAndTopLevelCrossingsAskCrossingsWithinDoNot)
{
    struct Case {
        const char* what;
        int type;
        // Reparent and configure events carry no detail, so their rows pass 0. That is also the
        // value of NotifyAncestor, so the type has to be looked at before the detail.
        int detail;
        FocusEventMeaning meaning;
    };
    const Case cases[] = {
        {"focus in", FocusIn, NotifyNonlinear, FocusEventMeaning::askAgain},
        {"focus out", FocusOut, NotifyNonlinear, FocusEventMeaning::askAgain},
        {"focus out to the frame", FocusOut, NotifyAncestor, FocusEventMeaning::askAgain},
        {"focus in under the pointer", FocusIn, NotifyPointer, FocusEventMeaning::askAgain},
        {"pointer in from the root", EnterNotify, NotifyAncestor, FocusEventMeaning::askAgain},
        {"pointer in from another window", EnterNotify, NotifyNonlinear, FocusEventMeaning::askAgain},
        {"pointer out to another window", LeaveNotify, NotifyNonlinear, FocusEventMeaning::askAgain},
        {"pointer out to the root", LeaveNotify, NotifyAncestor, FocusEventMeaning::askAgain},
        {"pointer out of the frame through it", LeaveNotify, NotifyNonlinearVirtual, FocusEventMeaning::askAgain},
        {"pointer from the frame into the window", LeaveNotify, NotifyInferior, FocusEventMeaning::nothing},
        {"pointer from the window into the frame", EnterNotify, NotifyInferior, FocusEventMeaning::nothing},
        {"put into a frame", ReparentNotify, 0, FocusEventMeaning::watchAgain},
        {"moved or resized", ConfigureNotify, 0, FocusEventMeaning::nothing},
        {"pointer motion", MotionNotify, NotifyNormal, FocusEventMeaning::nothing},
    };
    for (const Case& c : cases) EXPECT_EQ(meaningOfXEvent(c.type, c.detail), c.meaning) << c.what;
}
}  // namespace
