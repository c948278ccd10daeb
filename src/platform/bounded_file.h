// Reading a whole small file with bounds, for every file the game reads as text or small data: only a
// regular file is opened, opening never blocks (a FIFO would wait for a writer for ever), and no more
// than a given number of bytes is read (a link to /dev/zero never ends).
#pragma once

#include <cstddef>
#include <string>

enum class FileReadStatus { read, missing, folder, notRegularFile, tooLong, unreadable };

struct BoundedFile {
    FileReadStatus status = FileReadStatus::missing;
    std::string bytes;  // the whole file when read; empty otherwise
};

// The file at a UTF-8 path, whole, when it is a regular file of at most limit bytes.
BoundedFile readBoundedFile(const std::string& path, std::size_t limit);
// Why a file was not read, for a one-line complaint: "no such file", "a folder, not a file",
// "longer than 64 KiB"; empty for a file that was read.
std::string fileReadProblem(FileReadStatus status, std::size_t limit);
