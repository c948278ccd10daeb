// The words for why a bounded read refused a file, the same on every system.
#include "platform/bounded_file.h"

namespace {
std::string sizeInWords(std::size_t bytes)
{
    // Only exact multiples take a larger unit, so the limit shown is never rounded: 65536 gives
    // "64 KiB", while 1536 fails both tests and stays "1536 bytes".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}
}  // namespace

std::string fileReadProblem(FileReadStatus status, std::size_t limit)
{
    switch (status) {
    case FileReadStatus::read: return "";
    case FileReadStatus::missing: return "no such file";
    case FileReadStatus::folder: return "a folder, not a file";
    case FileReadStatus::notRegularFile: return "not a regular file";
    case FileReadStatus::tooLong: return "longer than " + sizeInWords(limit);
    case FileReadStatus::unreadable: return "cannot be read";
    }
    // Reached only by a value outside the enumerators; with no default label above, compilers can
    // warn when a new status lacks a case.
    return "cannot be read";
}
