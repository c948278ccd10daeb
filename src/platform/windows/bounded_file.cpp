// Bounded reading with the wide Windows calls: the attributes are checked before opening, and the
// open handle must be a disk file (not a pipe, console or device) before anything is read.
#include "platform/bounded_file.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {
// Loads a whole disk file into memory if it fits a byte limit, and otherwise gives a status
// telling why not. readBoundedFile widens the path, rules out folders and devices by their
// attributes, then opens the file and checks its type and size on the handle. The status set there
// steers the rest: the loop runs only while it is read, and only then are the bytes handed over.
std::wstring wideOf(const std::string& narrow)
{
    if (narrow.empty()) return L"";
    const int size = MultiByteToWideChar(CP_UTF8, 0, narrow.data(), static_cast<int>(narrow.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, narrow.data(), static_cast<int>(narrow.size()), wide.data(), size);
    return wide;
}

// Errors other than a missing or malformed name, such as access denied, count as unreadable, so a
// file that exists but is locked is not reported as missing.
FileReadStatus statusOfError(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME
               ? FileReadStatus::missing
               : FileReadStatus::unreadable;
}
}  // namespace

BoundedFile readBoundedFile(const std::string& path, std::size_t limit)
{
    BoundedFile file;
    const std::wstring wide = wideOf(path);
    if (wide.empty()) return file;
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        file.status = statusOfError(GetLastError());
        return file;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        file.status = FileReadStatus::folder;
        return file;
    }
    if (attributes & FILE_ATTRIBUTE_DEVICE) {
        file.status = FileReadStatus::notRegularFile;
        return file;
    }
    // Full sharing lets other programs write, rename or delete the file meanwhile, so its size can
    // still change after the check below.
    const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        file.status = statusOfError(GetLastError());
        return file;
    }
    LARGE_INTEGER size{};
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        file.status = FileReadStatus::notRegularFile;
    } else if (!GetFileSizeEx(handle, &size)) {
        file.status = FileReadStatus::unreadable;
    } else if (static_cast<unsigned long long>(size.QuadPart) > limit) {
        file.status = FileReadStatus::tooLong;
    } else {
        file.status = FileReadStatus::read;
    }
    // One byte past the limit tells a file that grew since the size was taken.
    std::string bytes;
    char buffer[16384];
    // With a limit of 20000, a first chunk of 16384 bytes reads on; a second full one makes 32768,
    // which ends the loop and becomes tooLong below.
    while (file.status == FileReadStatus::read && bytes.size() <= limit) {
        DWORD count = 0;
        if (!ReadFile(handle, buffer, sizeof buffer, &count, nullptr)) {
            file.status = FileReadStatus::unreadable;
            break;
        }
        if (count == 0) break;
        bytes.append(buffer, count);
    }
    CloseHandle(handle);
    if (file.status == FileReadStatus::read && bytes.size() > limit) file.status = FileReadStatus::tooLong;
    if (file.status == FileReadStatus::read) file.bytes = std::move(bytes);
    return file;
}
