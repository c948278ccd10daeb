// Saving the settings changed on the options screen: the player's lines are kept as written, only
// the changed keys are set or added, and a save that cannot be made leaves the old file whole.
#include "core/settings_file.h"
#include "core/settings_save.h"

#include "logic/fresh_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {
Settings chosen()
{
    Settings settings;
    settings.volume = 0.8f;
    settings.bubblePalette = BubblePalette::colourBlind;
    settings.textScale = 2.0f;  // in force from the command line, say, but not changed on the screen
    return settings;
}

std::string contentsOf(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void writeText(const fs::path& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
}

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

const std::string playersFile =
    "# my settings\n"
    "\n"
    "text-scale = 3   ; big letters\n"
    "volume = 0.5  # quiet at night\n"
    "colour = purple\n"
    "not a setting line\n"
    "mute = no\n"
    "\n"
    "# the end\n";
}  // namespace

TEST(SettingsSave, KeepsThePlayersLinesAndSetsOnlyTheChangedKeys)
{
    const std::string saved = settingsTextWithChanges(playersFile, {"volume", "bubble-palette"}, chosen());
    EXPECT_EQ(saved,
              "# my settings\n"
              "\n"
              "text-scale = 3   ; big letters\n"
              "volume = 0.8  # quiet at night\n"
              "colour = purple\n"
              "not a setting line\n"
              "mute = no\n"
              "\n"
              "# the end\n"
              "bubble-palette = colour-blind\n");
    // Read back, the file gives the values saved and keeps its own for the rest.
    Settings read;
    readSettingsText(saved, "settings.ini", read);
    EXPECT_FLOAT_EQ(read.volume, 0.8f);
    EXPECT_EQ(read.bubblePalette, BubblePalette::colourBlind);
    EXPECT_FLOAT_EQ(read.textScale, 3.0f) << "a key not changed on the screen keeps the file's value";
    EXPECT_EQ(settingsTextWithChanges(playersFile, {}, chosen()), playersFile) << "nothing changed, nothing written";
}

TEST(SettingsSave, SetsAValueInPlaceWhateverTheLineLooksLike)
{
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"volume=0.5\n", "volume=0.8\n"},
        {"  volume\t=   0.5   # quiet\n", "  volume\t=   0.8   # quiet\n"},
        {"volume = loud\n", "volume = 0.8\n"},               // a value the game refused is set right
        {"volume =\n", "volume = 0.8\n"},
        {"volume = # none yet\n", "volume = 0.8 # none yet\n"},
        {"volume=0.5;x\n", "volume=0.8;x\n"},
        {"volume = 0.1\nvolume = 0.2\n", "volume = 0.8\nvolume = 0.8\n"},  // whichever line wins, it says 0.8
        {"volume = 0.5\r\nmute = no\r\n", "volume = 0.8\r\nmute = no\r\n"},
        {"# volume = 0.5\n", "# volume = 0.5\nvolume = 0.8\n"},    // a comment is the player's, not a setting
        {"Volume = 0.5\n", "Volume = 0.5\nvolume = 0.8\n"},        // the game does not read that key either
        {"volume-boost = 2\n", "volume-boost = 2\nvolume = 0.8\n"},
        {"mute = no", "mute = no\nvolume = 0.8\n"},                // no line end after the last line
        {"mute = no\r\n", "mute = no\r\nvolume = 0.8\r\n"},        // the file's own line ends
        {"", "volume = 0.8\n"},
        {"\xEF\xBB\xBFvolume = 0.5\n", "\xEF\xBB\xBFvolume = 0.8\n"},
        {"\xEF\xBB\xBF", "\xEF\xBB\xBFvolume = 0.8\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settingsTextWithChanges(c.before, {"volume"}, chosen()), c.after) << "from: " << c.before;
}

TEST(SettingsSave, MakesTheFolderAndLeavesNoTemporaryFile)
{
    const fs::path folder = makeFreshFolder("reefward-save-");
    const fs::path path = folder / "config" / "reefward" / "settings.ini";
    EXPECT_EQ(saveSettingsFile(path.string(), {"volume"}, chosen(), false), "");
    EXPECT_EQ(contentsOf(path), "volume = 0.8\n");
    EXPECT_EQ(namesIn(path.parent_path()), std::vector<std::string>{"settings.ini"}) << "no temporary file left";
    fs::remove_all(folder);
}

TEST(SettingsSave, WritesThroughALinkIntoTheFileItNames)
{
    // A settings file kept elsewhere and linked: the link stays, the file it names is saved.
    const fs::path folder = makeFreshFolder("reefward-save-");
    const fs::path path = folder / "config" / "reefward" / "settings.ini";
    fs::create_directories(path.parent_path());
    fs::create_directories(folder / "dotfiles");
    writeText(folder / "dotfiles" / "reefward.ini", playersFile);
    std::error_code linkError;
    fs::create_symlink("../../dotfiles/reefward.ini", path, linkError);
    if (linkError) {
        fs::remove_all(folder);
        GTEST_SKIP() << "this system makes no symbolic links here: " << linkError.message();
    }
    EXPECT_EQ(saveSettingsFile(path.string(), {"volume"}, chosen(), false), "");
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(contentsOf(folder / "dotfiles" / "reefward.ini"),
              settingsTextWithChanges(playersFile, {"volume"}, chosen()));
    fs::remove_all(folder);
}

TEST(SettingsSave, NeverSavesOverAFileTheGameCouldNotRead)
{
    const fs::path folder = makeFreshFolder("reefward-save-");
    const fs::path path = folder / "settings.ini";
    writeText(path, playersFile);
    const std::string refused = saveSettingsFile(path.string(), {"volume"}, chosen(), true);
    EXPECT_NE(refused.find("left as it is"), std::string::npos) << refused;
    EXPECT_EQ(contentsOf(path), playersFile);

    // A folder where the file should be cannot be read: it is not replaced by a file.
    fs::remove(path);
    fs::create_directory(path);
    writeText(path / "inside", "kept");
    const std::string unreadable = saveSettingsFile(path.string(), {"volume"}, chosen(), false);
    EXPECT_NE(unreadable.find("settings not saved"), std::string::npos) << unreadable;
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(contentsOf(path / "inside"), "kept");
    EXPECT_EQ(saveSettingsFile("", {"volume"}, chosen(), false).find("settings not saved"), 0u);
    fs::remove_all(folder);
}

TEST(SettingsSave, AFolderThatCannotBeWrittenLeavesTheOldFileWhole)
{
    const fs::path folder = makeFreshFolder("reefward-save-");
    // Where the settings' folder should be stands a file: no folder, no temporary file can be made.
    writeText(folder / "reefward", "a file");
    const std::string blocked = saveSettingsFile((folder / "reefward" / "settings.ini").string(), {"volume"},
                                                 chosen(), false);
    EXPECT_EQ(blocked.find("settings not saved: "), 0u) << blocked;
    EXPECT_EQ(contentsOf(folder / "reefward"), "a file");
    fs::remove_all(folder);
}

TEST(SettingsSave, AFullDiskLeavesTheOldFileWhole)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no file size limit to stand in for a full disk";
#else
    const fs::path folder = makeFreshFolder("reefward-save-");
    const fs::path path = folder / "settings.ini";
    writeText(path, playersFile);
    // The process may write no file longer than the old one: the new, longer text runs out of room
    // part way, as on a full disk, even for a user that permissions would not stop.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = playersFile.size();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string full = saveSettingsFile(path.string(), {"volume", "bubble-palette"}, chosen(), false);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(full.find("settings not saved: "), 0u) << full;
    EXPECT_EQ(contentsOf(path), playersFile);
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"settings.ini"}) << "no temporary file left";
    fs::remove_all(folder);
#endif
}

TEST(SettingsSave, PermissionsThatStopTheGameLeaveTheFileWhole)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows keeps no Unix permissions";
#else
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop the superuser";
    const fs::path folder = makeFreshFolder("reefward-save-");
    const fs::path path = folder / "settings.ini";
    writeText(path, playersFile);
    // A read-only folder.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    const std::string readOnly = saveSettingsFile(path.string(), {"volume"}, chosen(), false);
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(readOnly.find("settings not saved: "), 0u) << readOnly;
    EXPECT_EQ(contentsOf(path), playersFile);
    // A file the game may not read, in a folder it may write: it would be replaced by what the game
    // knows of it, which is nothing.
    fs::permissions(path, fs::perms::owner_write);
    const std::string unreadable = saveSettingsFile(path.string(), {"volume"}, chosen(), false);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_NE(unreadable.find("cannot be read"), std::string::npos) << unreadable;
    EXPECT_EQ(contentsOf(path), playersFile);
    fs::remove_all(folder);
#endif
}

TEST(SettingsSave, TheSavedFileKeepsTheOldPermissions)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows keeps no Unix permissions";
#else
    const fs::path folder = makeFreshFolder("reefward-save-");
    const fs::path path = folder / "settings.ini";
    writeText(path, playersFile);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(saveSettingsFile(path.string(), {"volume"}, chosen(), false), "");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
        << "a private file stays private";
    fs::remove_all(folder);
#endif
}
