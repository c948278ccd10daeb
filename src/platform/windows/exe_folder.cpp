// Makes the exe's own folder the working folder before any of the game's objects are built, since
// their constructors read models/ relative to it; linked into the game's exe only.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

namespace {
struct ExeFolderAsWorkingFolder {
    ExeFolderAsWorkingFolder()
    {
        // The wide calls, as the ANSI ones fail on names outside the system's code page.
        std::wstring path(MAX_PATH, L'\0');
        DWORD length = 0;
        while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) == path.size())
            path.resize(path.size() * 2);  // cut short: try again with more room
        const std::wstring::size_type separator = path.find_last_of(L"\\/", length);
        if (length == 0 || separator == std::wstring::npos) return;
        path.resize(separator + 1);
        SetCurrentDirectoryW(path.c_str());
    }
};

// The lowest priority number runs first: before every object of default priority, in any file.
__attribute__((init_priority(101))) ExeFolderAsWorkingFolder exeFolderAsWorkingFolder;
}  // namespace
