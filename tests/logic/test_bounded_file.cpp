// Bounded reading of small files: what each kind of file in the wrong place gives, without hanging
// (a FIFO with no writer) or growing without end (a link to /dev/zero).
#include "platform/bounded_file.h"

#include "logic/fresh_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {
void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}
}  // namespace

TEST(BoundedFile, ReadsARegularFileUpToItsLimit)
{
    const std::filesystem::path made = makeFreshFolder("reefward-bounded-");
    const std::string folder = made.string();
    const std::string exact = folder + "/exact";
    writeFile(exact, std::string(100, 'a') + '\0' + "b");
    const BoundedFile read = readBoundedFile(exact, 102);
    EXPECT_EQ(read.status, FileReadStatus::read);
    EXPECT_EQ(read.bytes, std::string(100, 'a') + '\0' + "b") << "a NUL byte ends nothing";
    const BoundedFile longer = readBoundedFile(exact, 101);
    EXPECT_EQ(longer.status, FileReadStatus::tooLong);
    EXPECT_TRUE(longer.bytes.empty());
    writeFile(folder + "/empty", "");
    EXPECT_EQ(readBoundedFile(folder + "/empty", 10).status, FileReadStatus::read);
    EXPECT_EQ(readBoundedFile(folder + "/none", 10).status, FileReadStatus::missing);
    EXPECT_EQ(readBoundedFile(exact + "/under-a-file", 10).status, FileReadStatus::missing);
    EXPECT_EQ(readBoundedFile("", 10).status, FileReadStatus::missing);
    EXPECT_EQ(readBoundedFile(folder, 10).status, FileReadStatus::folder);
    std::filesystem::remove_all(made);
}

TEST(BoundedFile, OpensNoFifoOrDeviceAndStopsOnAGrowingLink)
{
#ifdef _WIN32
    // The null device: a character device, which is opened but never read.
    EXPECT_EQ(readBoundedFile("NUL", 1024).status, FileReadStatus::notRegularFile);
#else
    const std::filesystem::path made = makeFreshFolder("reefward-bounded-");
    const std::string folder = made.string();
    // No writer ever opens it: opening it to read would wait for ever.
    ASSERT_EQ(mkfifo((folder + "/fifo").c_str(), 0600), 0);
    const BoundedFile fifo = readBoundedFile(folder + "/fifo", 1024);
    EXPECT_EQ(fifo.status, FileReadStatus::notRegularFile);
    std::filesystem::create_symlink("/dev/zero", folder + "/zero");
    const BoundedFile zero = readBoundedFile(folder + "/zero", 1024);
    EXPECT_EQ(zero.status, FileReadStatus::notRegularFile);
    EXPECT_TRUE(zero.bytes.empty());
    std::filesystem::create_symlink(folder, folder + "/folder-link");
    EXPECT_EQ(readBoundedFile(folder + "/folder-link", 1024).status, FileReadStatus::folder);
    std::filesystem::create_symlink(folder + "/gone", folder + "/dangling");
    EXPECT_EQ(readBoundedFile(folder + "/dangling", 1024).status, FileReadStatus::missing);
    // /proc files say they are empty and are not: the limit holds on what is read, not what is said.
    const BoundedFile proc = readBoundedFile("/proc/self/maps", 16);
    EXPECT_EQ(proc.status, FileReadStatus::tooLong);
    std::filesystem::remove_all(made);
#endif
}

TEST(BoundedFile, EachRefusalHasItsWords)
{
    EXPECT_EQ(fileReadProblem(FileReadStatus::read, 10), "");
    EXPECT_EQ(fileReadProblem(FileReadStatus::missing, 10), "no such file");
    EXPECT_EQ(fileReadProblem(FileReadStatus::folder, 10), "a folder, not a file");
    EXPECT_EQ(fileReadProblem(FileReadStatus::notRegularFile, 10), "not a regular file");
    EXPECT_EQ(fileReadProblem(FileReadStatus::tooLong, 64 * 1024), "longer than 64 KiB");
    EXPECT_EQ(fileReadProblem(FileReadStatus::tooLong, 16u << 20), "longer than 16 MiB");
    EXPECT_EQ(fileReadProblem(FileReadStatus::tooLong, 1000), "longer than 1000 bytes");
}
