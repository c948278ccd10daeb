// Looking once for the models folder, so a start in the wrong folder says one line, not seventy.
#include "assets/models_folder.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

std::string missingModelsFolderLine(const std::string& absolutePath)
{
    return absolutePath + ": no such folder; the game goes on without its meshes, images and sounds";
}

bool modelsFolderMissing()
{
    static const bool missing = [] {
        std::error_code error;
        if (std::filesystem::is_directory(modelsFolder, error)) return false;
        const std::filesystem::path absolute = std::filesystem::absolute(modelsFolder, error);
        std::fprintf(stderr, "%s\n", missingModelsFolderLine(error ? std::string(modelsFolder) : absolute.u8string()).c_str());
        return true;
    }();
    return missing;
}
