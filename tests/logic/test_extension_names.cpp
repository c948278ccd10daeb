// Finding an extension in the window system's list: whole names only, anywhere in the list.
#include "platform/swap_interval.h"

#include <gtest/gtest.h>

// Runs extensionListed over one table of lists. The wanted name must match a whole space-separated
// entry, first, last or after a longer name that begins with it. A longer or shorter name alone
// does not count, nor does an empty or null list.
TEST(ExtensionNames, OnlyWholeNamesCount)
{
    struct Case {
        const char* list;
        bool listed;
    };
    const Case cases[] = {
        {"WGL_EXT_swap_control", true},
        {"WGL_ARB_pixel_format WGL_EXT_swap_control", true},
        {"WGL_EXT_swap_control WGL_ARB_pixel_format", true},
        {"WGL_EXT_swap_control_tear WGL_EXT_swap_control", true},
        {"WGL_EXT_swap_control_tear", false},
        {"XWGL_EXT_swap_control", false},
        {"WGL_EXT_swap_contro", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(extensionListed(c.list, "WGL_EXT_swap_control"), c.listed) << (c.list ? c.list : "(no list)");
}
