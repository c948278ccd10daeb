// The XDG base folders: a variable naming the folder, or a folder under the home one.
#pragma once

#include <cstdlib>
#include <string>

// $variable when it holds an absolute path (a relative one is invalid and is to be ignored), else
// $HOME/underHome; empty when neither names a folder.
inline std::string xdgFolder(const char* variable, const char* underHome)
{
    const char* named = std::getenv(variable);
    if (named != nullptr && named[0] == '/') return named;
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') return "";
    return std::string(home) + "/" + underHome;
}
