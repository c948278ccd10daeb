// The settings file in the roaming application-data folder, with wide paths so any user name works.
#include "platform/settings_location.h"

#include "platform/windows/wide_text.h"

#include <cwchar>

std::string settingsFilePath()
{
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (appData == nullptr || appData[0] == L'\0') return "";
    return utf8Of(std::wstring(appData) + L"\\Reefward\\settings.ini");
}

std::FILE* openForReading(const std::string& path) { return _wfopen(wideOf(path).c_str(), L"rb"); }
