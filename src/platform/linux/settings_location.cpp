// The settings file in the XDG configuration folder; paths are bytes, taken as they are.
#include "platform/settings_location.h"

#include "xdg_folder.h"

std::string settingsFilePath()
{
    const std::string config = xdgFolder("XDG_CONFIG_HOME", ".config");
    return config.empty() ? "" : config + "/reefward/settings.ini";
}
