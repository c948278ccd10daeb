// The data folder in the roaming application-data folder, beside the settings file.
#include "platform/data_location.h"

#include "platform/windows/wide_text.h"

#include <cwchar>

std::string dataFolderPath()
{
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (appData == nullptr || appData[0] == L'\0') return "";
    return utf8Of(std::wstring(appData) + L"\\Reefward\\");
}
