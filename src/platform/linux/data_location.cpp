// The data folder under the XDG data home; paths are bytes, taken as they are.
#include "platform/data_location.h"

#include "xdg_folder.h"

std::string dataFolderPath()
{
    const std::string data = xdgFolder("XDG_DATA_HOME", ".local/share");
    return data.empty() ? "" : data + "/reefward/";
}
