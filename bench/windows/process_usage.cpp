// The process's processor time and memory from GetProcessTimes and the working set on Windows.
#include "process_usage.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <psapi.h>

namespace {
double hundredNanoseconds(const FILETIME& time)
{
    return static_cast<double>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

PROCESS_MEMORY_COUNTERS memoryCounters()
{
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return PROCESS_MEMORY_COUNTERS{};
    return counters;
}
}  // namespace

double processCpuMilliseconds()
{
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0.0;
    return (hundredNanoseconds(kernel) + hundredNanoseconds(user)) / 1e4;
}

// The working set is the part of the process's memory that is resident.
double peakResidentMegabytes() { return memoryCounters().PeakWorkingSetSize / (1024.0 * 1024.0); }

long residentKilobytes() { return static_cast<long>(memoryCounters().WorkingSetSize / 1024); }
