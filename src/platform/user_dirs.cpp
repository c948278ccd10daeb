// Reading xdg-user-dirs' user-dirs.dirs, a shell fragment of NAME="value" lines.
#include "platform/pictures_folder.h"

std::string picturesFolderInUserDirs(const std::string& text, const std::string& home)
{
    const std::string wanted = "XDG_PICTURES_DIR=";
    std::string found;
    for (std::string::size_type start = 0; start < text.size();) {
        std::string::size_type end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string::size_type first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line.compare(first, wanted.size(), wanted) != 0) continue;
        std::string value = line.substr(first + wanted.size());
        // Quoted as the shell would have it; xdg-user-dirs writes nothing else.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/'))
            value = home.empty() ? "" : home + value.substr(5);
        // The last line wins, as when the shell reads the file.
        if (!value.empty() && value[0] == '/') found = value;
    }
    while (found.size() > 1 && found.back() == '/') found.pop_back();
    return found;
}
