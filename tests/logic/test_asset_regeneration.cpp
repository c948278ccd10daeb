// Runs the asset generator into a fresh directory and compares its output with models/: the
// committed files must be exactly what the generator writes (JPEG compared by decoded pixels).
// The generator's path comes from REEFWARD_GEN_ASSETS, which the gen_assets.reproducible test sets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "assets/image.h"
#include "logic/fresh_folder.h"

namespace fs = std::filesystem;

namespace {

std::set<std::string> relativeFiles(const fs::path& root) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root).generic_string());
    return files;
}

std::vector<char> fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool samePixels(const fs::path& a, const fs::path& b) {
    bool decodedA = false, decodedB = false;
    RgbImage imageA = readImageRgb(a.string().c_str(), IL_JPG, decodedA);
    RgbImage imageB = readImageRgb(b.string().c_str(), IL_JPG, decodedB);
    return decodedA && decodedB && imageA.width == imageB.width && imageA.height == imageB.height &&
           std::memcmp(imageA.pixels.get(), imageB.pixels.get(), static_cast<size_t>(imageA.width) * imageA.height * 3) == 0;
}

}  // namespace

TEST(AssetRegeneration, GeneratorReproducesTheCommittedModels) {
    const char* generator = std::getenv("REEFWARD_GEN_ASSETS");
    if (generator == nullptr || generator[0] == '\0') GTEST_SKIP() << "REEFWARD_GEN_ASSETS is not set";
    const fs::path output = makeFreshFolder("reefward-models-");
#ifdef _WIN32
    // cmd.exe drops the first and the last quote of the whole line.
    const std::string command = std::string("\"\"") + generator + "\" \"" + output.string() + "\" > NUL\"";
#else
    const std::string command = std::string("'") + generator + "' '" + output.string() + "' > /dev/null";
#endif
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::set<std::string> generated = relativeFiles(output), committed = relativeFiles("models");
    EXPECT_EQ(generated, committed);
    for (const auto& name : generated) {
        if (committed.count(name) == 0) continue;
        fs::path fresh = output / name, kept = fs::path("models") / name;
        if (fs::path(name).extension() == ".jpg")
            EXPECT_TRUE(samePixels(fresh, kept)) << name << " decodes differently";
        else
            EXPECT_TRUE(fileBytes(fresh) == fileBytes(kept)) << name << " differs";
    }
    fs::remove_all(output);
}
