// Extension entry points through WGL, and a guard for GL calls made before any window exists.
#include "platform/gl_proc.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>

void* lookUpGlProc(const char* name)
{
    const PROC proc = wglGetProcAddress(name);
    // Some drivers answer an unknown name with a small number or -1 rather than null.
    const auto value = reinterpret_cast<std::intptr_t>(proc);
    if (value >= -1 && value <= 3) return nullptr;
    return reinterpret_cast<void*>(proc);
}

bool glContextCurrent() { return wglGetCurrentContext() != nullptr; }
