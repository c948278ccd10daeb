// The swap interval through GLX: GLX_EXT_swap_control, else GLX_MESA_swap_control, else
// GLX_SGI_swap_control.
#include "platform/swap_interval.h"

#include "platform/gl_proc.h"

#include <GL/glx.h>

namespace {
const char* currentExtensions()
{
    Display* display = glXGetCurrentDisplay();
    if (display == nullptr) return nullptr;
    return glXQueryExtensionsString(display, DefaultScreen(display));
}
}  // namespace

SwapControlAccess systemSwapControl() { return {currentExtensions(), lookUpGlProc}; }

const char* requestSwapInterval(int interval, const SwapControlAccess& access)
{
    // The extension string decides, not the lookup: GLX hands out an entry point for any name.
    using SwapIntervalExt = void (*)(Display*, GLXDrawable, int);
    using SwapIntervalMesa = int (*)(unsigned);
    using SwapIntervalSgi = int (*)(int);
    if (extensionListed(access.extensions, "GLX_EXT_swap_control")) {
        if (auto ext = reinterpret_cast<SwapIntervalExt>(access.lookUp("glXSwapIntervalEXT"))) {
            ext(glXGetCurrentDisplay(), glXGetCurrentDrawable(), interval);
            return "GLX_EXT_swap_control";
        }
    }
    if (extensionListed(access.extensions, "GLX_MESA_swap_control")) {
        if (auto mesa = reinterpret_cast<SwapIntervalMesa>(access.lookUp("glXSwapIntervalMESA"))) {
            mesa(static_cast<unsigned>(interval));
            return "GLX_MESA_swap_control";
        }
    }
    // The SGI form refuses 0: there it can only ask for a wait, never take one away.
    if (interval > 0 && extensionListed(access.extensions, "GLX_SGI_swap_control")) {
        if (auto sgi = reinterpret_cast<SwapIntervalSgi>(access.lookUp("glXSwapIntervalSGI"))) {
            sgi(interval);
            return "GLX_SGI_swap_control";
        }
    }
    return nullptr;
}
