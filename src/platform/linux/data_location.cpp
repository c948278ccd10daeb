// The data folder under the XDG data home; paths are bytes, taken as they are.
#include "platform/data_location.h"

#include <cstdlib>

std::string dataFolderPath()
{
    // A relative XDG_DATA_HOME is invalid and is to be ignored.
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/') return std::string(data) + "/reefward/";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') return "";
    return std::string(home) + "/.local/share/reefward/";
}
