// The settings file in the XDG configuration folder; paths are bytes, taken as they are.
#include "platform/settings_location.h"

#include <cstdlib>

std::string settingsFilePath()
{
    // A relative XDG_CONFIG_HOME is invalid and is to be ignored.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') return std::string(config) + "/reefward/settings.ini";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') return "";
    return std::string(home) + "/.config/reefward/settings.ini";
}
