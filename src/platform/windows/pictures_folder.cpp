// The user's Pictures known folder, wherever the user or an administrator moved it.
#include "platform/pictures_folder.h"

#include "platform/windows/wide_text.h"

#include <initguid.h>
#include <knownfolders.h>
#include <shlobj.h>

std::string picturesFolder()
{
    wchar_t* folder = nullptr;
    if (SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_CREATE, nullptr, &folder) != S_OK) {
        CoTaskMemFree(folder);
        return "";
    }
    const std::string path = utf8Of(folder);
    CoTaskMemFree(folder);
    return path;
}
