// Files in a reader's way that no reader may take in whole: a FIFO with no writer (opening it to read
// waits for ever), a link to /dev/zero (it never ends), a folder and a file one byte past the reader's
// limit. Every reader's test builds the same set, each file with the refusal it should meet.
#pragma once

#include "platform/bounded_file.h"

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

inline void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

struct WrongKindFile {
    std::string path;
    FileReadStatus refusal;  // why a bounded read turns it down
};

// The set in folder, each name ending in suffix (".obj", ".bmp"); the over-long file holds fill again
// and again. On Windows the null device stands for the FIFO and the link, which it cannot make.
inline std::vector<WrongKindFile> makeWrongKindFiles(const std::string& folder, const std::string& suffix,
                                                     std::size_t limit, const std::string& fill)
{
    std::vector<WrongKindFile> files;
    std::filesystem::create_directory(folder + "/folder" + suffix);
    files.push_back({folder + "/folder" + suffix, FileReadStatus::folder});
    std::string over;
    while (over.size() <= limit) over += fill;
    over.resize(limit + 1);
    writeFile(folder + "/over" + suffix, over);
    files.push_back({folder + "/over" + suffix, FileReadStatus::tooLong});
#ifdef _WIN32
    files.push_back({"NUL", FileReadStatus::notRegularFile});
#else
    if (mkfifo((folder + "/fifo" + suffix).c_str(), 0600) != 0) throw std::runtime_error("no FIFO in " + folder);
    files.push_back({folder + "/fifo" + suffix, FileReadStatus::notRegularFile});
    std::filesystem::create_symlink("/dev/zero", folder + "/zero" + suffix);
    files.push_back({folder + "/zero" + suffix, FileReadStatus::notRegularFile});
#endif
    return files;
}
