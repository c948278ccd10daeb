// Windows: the exe's own folder becomes the working folder, where the installed game keeps models/.
#include "platform/program_folder.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

void workInProgramFolder()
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
