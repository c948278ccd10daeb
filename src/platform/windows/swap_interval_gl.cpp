// The swap interval through WGL_EXT_swap_control.
#include "platform/swap_interval.h"

#include "platform/gl_proc.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <GL/gl.h>

namespace {
// WGL lists its extensions through an entry point of its own; older drivers list them only among
// GL's.
const char* currentExtensions()
{
    using GetExtensionsStringExt = const char*(WINAPI*)();
    if (auto get = reinterpret_cast<GetExtensionsStringExt>(lookUpGlProc("wglGetExtensionsStringEXT"))) {
        const char* names = get();
        if (names != nullptr) return names;
    }
    return reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
}
}  // namespace

SwapControlAccess systemSwapControl() { return {currentExtensions(), lookUpGlProc}; }

const char* requestSwapInterval(int interval, const SwapControlAccess& access)
{
    using SwapIntervalExt = BOOL(WINAPI*)(int);
    if (!extensionListed(access.extensions, "WGL_EXT_swap_control")) return nullptr;
    auto ext = reinterpret_cast<SwapIntervalExt>(access.lookUp("wglSwapIntervalEXT"));
    if (ext == nullptr) return nullptr;
    ext(interval);
    return "WGL_EXT_swap_control";
}
