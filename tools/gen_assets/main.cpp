// Entry of the asset generator: writes every mesh, image and sound the game reads into one directory.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "generator.h"

// Takes the output directory from the command line, creates it with its subdirectories, then runs
// the asset writers in turn. Directories come first because opening a file for writing does not
// create its parent. The first exception ends the run with exit code 1 and leaves earlier files in
// place; a wrong argument count gives 2.
static void makeDirectory(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directory(path, error);
    // Testing the result rather than the creation error lets a directory from an earlier run pass.
    // Only the last path level is created, so the parent must exist.
    if (!std::filesystem::is_directory(path, error)) throw std::runtime_error("cannot create directory " + path);
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", argv[0]);
        return 2;
    }
    std::string dir = argv[1];
    try {
        makeDirectory(dir);
        for (const char* sub : {"/animation", "/caustics", "/particles", "/sounds"}) makeDirectory(dir + sub);
        writeTerrain(dir);
        writeSceneryMeshes(dir);
        writeStone(dir);
        writeCan(dir);
        writeFishAssets(dir);
        writeSceneTextures(dir);
        writeCausticFrames(dir);
        writeParticleSprites(dir);
        writeSounds(dir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen_assets: %s\n", e.what());
        return 1;
    }
    std::printf("gen_assets: wrote the data files into %s\n", dir.c_str());
    return 0;
}
