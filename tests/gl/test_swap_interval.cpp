// The swap-interval request: which extension's entry point it reaches, with which interval, through
// stand-ins for the window system's lookup; and the real driver's answer where it can tell.
#include "platform/swap_interval.h"

#include <gtest/gtest.h>

// After the test framework: Xlib's macros (None, Bool) clash with names in its headers.
#include <GL/glx.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
// What the stand-in entry points were called with.
struct Call {
    std::string function;
    int interval;
    Display* display;
    GLXDrawable drawable;
};
std::vector<Call> calls;

void standInExt(Display* display, GLXDrawable drawable, int interval)
{
    calls.push_back({"glXSwapIntervalEXT", interval, display, drawable});
}
int standInMesa(unsigned interval)
{
    calls.push_back({"glXSwapIntervalMESA", static_cast<int>(interval), nullptr, 0});
    return 0;
}
int standInSgi(int interval)
{
    calls.push_back({"glXSwapIntervalSGI", interval, nullptr, 0});
    return 0;
}

void* standInLookUp(const char* name)
{
    if (std::strcmp(name, "glXSwapIntervalEXT") == 0) return reinterpret_cast<void*>(standInExt);
    if (std::strcmp(name, "glXSwapIntervalMESA") == 0) return reinterpret_cast<void*>(standInMesa);
    if (std::strcmp(name, "glXSwapIntervalSGI") == 0) return reinterpret_cast<void*>(standInSgi);
    return nullptr;
}
// A lookup that finds nothing, as a driver whose list names what it cannot give.
void* emptyLookUp(const char*) { return nullptr; }
}  // namespace

TEST(SwapInterval, ReachesTheFirstExtensionThatCanGiveIt)
{
    struct Case {
        const char* extensions;
        int interval;
        const char* used;      // nullptr: nothing asked
        const char* function;  // the stand-in reached
    };
    const Case cases[] = {
        {"GLX_ARB_create_context GLX_EXT_swap_control GLX_MESA_swap_control GLX_SGI_swap_control", 1,
         "GLX_EXT_swap_control", "glXSwapIntervalEXT"},
        {"GLX_SGI_swap_control GLX_MESA_swap_control", 1, "GLX_MESA_swap_control", "glXSwapIntervalMESA"},
        {"GLX_SGI_swap_control", 1, "GLX_SGI_swap_control", "glXSwapIntervalSGI"},
        {"GLX_EXT_swap_control", 0, "GLX_EXT_swap_control", "glXSwapIntervalEXT"},
        {"GLX_MESA_swap_control GLX_SGI_swap_control", 0, "GLX_MESA_swap_control", "glXSwapIntervalMESA"},
        // The SGI form cannot take the wait away: with only it, vsync off asks nothing.
        {"GLX_SGI_swap_control", 0, nullptr, nullptr},
        // Only a whole name counts.
        {"GLX_EXT_swap_control_tear GLX_SGI_swap_control_x", 1, nullptr, nullptr},
        {"", 1, nullptr, nullptr},
        {nullptr, 1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        calls.clear();
        const char* used = requestSwapInterval(c.interval, {c.extensions, standInLookUp});
        const std::string what = std::string(c.extensions ? c.extensions : "(no list)") + " interval " +
                                 std::to_string(c.interval);
        EXPECT_STREQ(used, c.used) << what;
        if (c.function == nullptr) {
            EXPECT_TRUE(calls.empty()) << what;
            continue;
        }
        ASSERT_EQ(calls.size(), 1u) << what;
        EXPECT_EQ(calls[0].function, c.function) << what;
        EXPECT_EQ(calls[0].interval, c.interval) << what;
    }
}

TEST(SwapInterval, TheExtEntryPointGetsTheCurrentDrawable)
{
    ASSERT_NE(glXGetCurrentDrawable(), 0u);
    calls.clear();
    requestSwapInterval(1, {"GLX_EXT_swap_control", standInLookUp});
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].display, glXGetCurrentDisplay());
    EXPECT_EQ(calls[0].drawable, glXGetCurrentDrawable());
}

TEST(SwapInterval, ANamedExtensionWithoutItsEntryPointAsksNothing)
{
    calls.clear();
    EXPECT_EQ(requestSwapInterval(1, {"GLX_EXT_swap_control GLX_MESA_swap_control GLX_SGI_swap_control",
                                      emptyLookUp}),
              nullptr);
    EXPECT_TRUE(calls.empty());
}

TEST(SwapInterval, TheDriverTakesTheIntervalAskedForOrIsAskedNothing)
{
    const SwapControlAccess system = systemSwapControl();
    const bool anySwapControl = extensionListed(system.extensions, "GLX_EXT_swap_control") ||
                                extensionListed(system.extensions, "GLX_MESA_swap_control") ||
                                extensionListed(system.extensions, "GLX_SGI_swap_control");
    if (!anySwapControl) {
        // Xvfb's software GLX offers none: the request says nothing and asks nothing.
        EXPECT_EQ(requestSwapInterval(1, system), nullptr);
        return;
    }
    if (!extensionListed(system.extensions, "GLX_EXT_swap_control"))
        GTEST_SKIP() << "this driver cannot say its swap interval";
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    unsigned before = 0;
    glXQueryDrawable(display, drawable, GLX_SWAP_INTERVAL_EXT, &before);
    for (int interval : {0, 1}) {
        EXPECT_STREQ(requestSwapInterval(interval, system), "GLX_EXT_swap_control");
        unsigned now = 99;
        glXQueryDrawable(display, drawable, GLX_SWAP_INTERVAL_EXT, &now);
        EXPECT_EQ(now, static_cast<unsigned>(interval));
    }
    // The other tests swap as fast as they can.
    requestSwapInterval(static_cast<int>(before), system);
}
