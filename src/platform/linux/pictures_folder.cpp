// The pictures folder by the XDG rules: the environment, then xdg-user-dirs' file, then ~/Pictures.
#include "platform/pictures_folder.h"

#include "platform/bounded_file.h"

#include <cstdlib>

namespace {
std::string textOf(const std::string& path)
{
    // xdg-user-dirs writes a few lines; anything longer is not its file.
    return readBoundedFile(path, 64 * 1024).bytes;
}
}  // namespace

std::string picturesFolder()
{
    const char* pictures = std::getenv("XDG_PICTURES_DIR");
    if (pictures != nullptr && pictures[0] == '/') return pictures;
    const char* homeVariable = std::getenv("HOME");
    const std::string home = homeVariable != nullptr && homeVariable[0] == '/' ? homeVariable : "";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string configFolder = config != nullptr && config[0] == '/' ? config : home.empty() ? "" : home + "/.config";
    if (!configFolder.empty()) {
        const std::string named = picturesFolderInUserDirs(textOf(configFolder + "/user-dirs.dirs"), home);
        if (!named.empty()) return named;
    }
    return home.empty() ? "" : home + "/Pictures";
}
