// Feeds every file of the given files and directories to a fuzz target once, for the test run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The linked fuzz target defines this; main collects files argument by argument and hands each
// one's bytes to it, so a target's abort ends the whole run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void replayFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

}  // namespace

int main(int argc, char** argv)
{
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path place(argv[i]);
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(place)) {
            // Looks one level deep: files in subdirectories are not replayed.
            for (const auto& entry : std::filesystem::directory_iterator(place)) {
                if (entry.is_regular_file()) {
                    files.push_back(entry.path());
                }
            }
        } else if (std::filesystem::is_regular_file(place)) {
            files.push_back(place);
        } else {
            std::fprintf(stderr, "%s: no such corpus\n", argv[i]);
            return 1;
        }
        // Directory order is unspecified, so sorting makes runs repeatable; arguments keep their
        // given order.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            replayFile(file);
            ++replayed;
        }
    }
    std::printf("replayed %d inputs\n", replayed);
    // Replaying nothing counts as failure, so an empty directory cannot pass as a successful test.
    return replayed > 0 ? 0 : 1;
}
