// Standard error silenced by pointing descriptor 2 at /dev/null and back.
#include "platform/quiet_stderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

// Duplicates descriptor 2 before replacing it, and the caller holds that duplicate until restoring
// puts it back and closes it.
int silenceStandardError()
{
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved < 0 || nowhere < 0 || dup2(nowhere, STDERR_FILENO) < 0) {
        if (saved >= 0) close(saved);
        if (nowhere >= 0) close(nowhere);
        return -1;
    }
    close(nowhere);
    return saved;
}

void restoreStandardError(int saved)
{
    if (saved < 0) return;
    // Flushes text still buffered from the silent spell before the real output returns.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
}
