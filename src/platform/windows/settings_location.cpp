// The settings file in the roaming application-data folder, with wide paths so any user name works.
#include "platform/settings_location.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cwchar>

namespace {
std::string utf8Of(const std::wstring& wide)
{
    if (wide.empty()) return "";
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), narrow.data(), size, nullptr,
                        nullptr);
    return narrow;
}
}  // namespace

std::string settingsFilePath()
{
    const wchar_t* appData = _wgetenv(L"APPDATA");
    // Without this, an empty folder would give a path at the root of the current drive.
    if (appData == nullptr || appData[0] == L'\0') return "";
    return utf8Of(std::wstring(appData) + L"\\Reefward\\settings.ini");
}
