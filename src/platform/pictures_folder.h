// The player's pictures folder, where screenshots go.
#pragma once

#include <string>

// In UTF-8: on Linux $XDG_PICTURES_DIR when absolute, else the folder xdg-user-dirs names in
// user-dirs.dirs (under $XDG_CONFIG_HOME or ~/.config), else ~/Pictures; on Windows the user's
// Pictures folder. Empty when the system names none.
std::string picturesFolder();

// The XDG_PICTURES_DIR entry of a user-dirs.dirs text, with $HOME put in: "" when it has none or
// names no absolute folder. Lines look like XDG_PICTURES_DIR="$HOME/Pictures".
std::string picturesFolderInUserDirs(const std::string& text, const std::string& home);
