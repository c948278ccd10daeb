// Extension entry points through GLX, and a guard for GL calls made before any window exists.
#include "platform/gl_proc.h"

#include <GL/glx.h>

void* lookUpGlProc(const char* name)
{
    return reinterpret_cast<void*>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

bool glContextCurrent() { return glXGetCurrentContext() != nullptr; }
