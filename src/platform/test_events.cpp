// The tests' event channel: one append per line, so a test may read the file at any moment.
#include "platform/test_events.h"

#include <cstdio>
#include <cstdlib>

void writeTestEvent(const char* line)
{
    const char* path = std::getenv("REEFWARD_TEST_EVENTS");
    if (!path || !*path) return;
    std::FILE* file = std::fopen(path, "a");
    if (!file) return;
    std::fprintf(file, "%s\n", line);
    std::fclose(file);
}
