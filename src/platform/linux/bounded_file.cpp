// Bounded reading with POSIX calls: the type is checked before opening, the open is non-blocking, and
// the type is checked once more on the open descriptor in case the path changed in between.
#include "platform/bounded_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
FileReadStatus statusOfType(mode_t mode)
{
    if (S_ISREG(mode)) return FileReadStatus::read;
    return S_ISDIR(mode) ? FileReadStatus::folder : FileReadStatus::notRegularFile;
}

FileReadStatus statusOfError(int error)
{
    return error == ENOENT || error == ENOTDIR ? FileReadStatus::missing : FileReadStatus::unreadable;
}
}  // namespace

BoundedFile readBoundedFile(const std::string& path, std::size_t limit)
{
    BoundedFile file;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        file.status = statusOfError(errno);
        return file;
    }
    file.status = statusOfType(info.st_mode);
    if (file.status != FileReadStatus::read) return file;
    if (static_cast<unsigned long long>(info.st_size) > limit) {
        file.status = FileReadStatus::tooLong;
        return file;
    }
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        file.status = statusOfError(errno);
        return file;
    }
    if (fstat(descriptor, &info) != 0) {
        file.status = FileReadStatus::unreadable;
    } else {
        file.status = statusOfType(info.st_mode);
    }
    // One byte past the limit tells a file that grew since the first look.
    std::string bytes;
    char buffer[16384];
    while (file.status == FileReadStatus::read && bytes.size() <= limit) {
        const ssize_t count = read(descriptor, buffer, sizeof buffer);
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            file.status = FileReadStatus::unreadable;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    close(descriptor);
    if (file.status == FileReadStatus::read && bytes.size() > limit) file.status = FileReadStatus::tooLong;
    if (file.status == FileReadStatus::read) file.bytes = std::move(bytes);
    return file;
}
