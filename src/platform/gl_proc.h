// GL extension entry points by name, and whether a GL context is current at all.
#pragma once

void* lookUpGlProc(const char* name);
// Calls made before the window exists must not touch GL.
bool glContextCurrent();
