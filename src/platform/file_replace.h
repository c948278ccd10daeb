// Replacing a player's file so that no reader ever finds it half written.
#pragma once

#include <string>

// Writes contents into a temporary file beside the file at path (making the folders it needs), then
// renames it over that file: a reader sees the old file or the new one, never a part. A path that is
// a link keeps the link: the file it points to is the one replaced. Gives "" when done, else what
// went wrong, with the old file left as it was and no temporary file left behind.
std::string replaceFile(const std::string& path, const std::string& contents);
