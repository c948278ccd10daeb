// Standard error silenced by pointing the C runtime's descriptor 2 at NUL and back; the sound DLL
// writes through the same runtime.
#include "platform/quiet_stderr.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

int silenceStandardError()
{
    std::fflush(stderr);
    const int saved = _dup(2);
    const int nowhere = _open("NUL", _O_WRONLY);
    if (saved < 0 || nowhere < 0 || _dup2(nowhere, 2) != 0) {
        if (saved >= 0) _close(saved);
        if (nowhere >= 0) _close(nowhere);
        return -1;
    }
    _close(nowhere);
    return saved;
}

void restoreStandardError(int saved)
{
    if (saved < 0) return;
    std::fflush(stderr);
    _dup2(saved, 2);
    _close(saved);
}
