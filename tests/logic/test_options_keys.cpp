// The options screen in play: it pauses the game and gives it back as it was, applies what can come
// into force at once, keeps the rules for the next game and the window for the next start, and saves
// the settings changed on it, and only those, into the player's file; the pad steps as the arrows.
#include "app/options_keys.h"

#include "core/frame_clock.h"
#include "core/pad_mapping.h"
#include "core/setting_keys.h"
#include "core/settings.h"
#include "core/settings_file.h"
#include "fresh_folder.h"
#include "platform/settings_location.h"
#include "render/options_view.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {
int rowOf(const char* name)
{
    for (int i = 0; i < settingKeyCount; ++i)
        if (std::string(settingKeys[i].name) == name) return i;
    return -1;
}

// To the row from wherever the screen is: up or down, as the player would go.
void goTo(const char* name)
{
    moveInOptions(rowOf(name) - optionsView.screen.selected);
    ASSERT_EQ(optionsView.screen.selected, rowOf(name)) << name;
}

std::string textOf(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class OptionsKeys : public testing::Test {
protected:
    void SetUp() override
    {
#ifdef _WIN32
        GTEST_SKIP() << "the settings folder on Windows is the user's own, which a test must not write";
#else
        folder = makeFreshFolder("reefward-options-keys-");
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadConfig = old != nullptr;
        if (hadConfig) oldConfig = old;
        setenv("XDG_CONFIG_HOME", folder.string().c_str(), 1);
        std::filesystem::create_directories(folder / "reefward");
        path = settingsFilePath();
        std::ofstream(path, std::ios::binary) << "# my settings\nvolume = 1   # loud\n\nfrobnicate = 3\n";
        settings = Settings{};
        settingsFileRefusedAtStart = false;
        setPausedByKey(false, 0.0f);
#endif
    }
    void TearDown() override
    {
#ifndef _WIN32
        if (optionsScreenOpen()) toggleOptionsScreen(0.0f);
        setPausedByKey(false, 0.0f);
        settings = Settings{};
        if (hadConfig) setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(folder);
#endif
    }
    std::filesystem::path folder;
    std::string path;
    bool hadConfig = false;
    std::string oldConfig;
};
}  // namespace

TEST_F(OptionsKeys, ChangesComeIntoForceWhenTheyCanAndOnlyTheChangedAreSaved)
{
    // From the command line and the keys: in force, shown, but not the screen's to save.
    settings.volume = 0.5f;
    settings.muted = true;
    toggleOptionsScreen(100.0f);
    ASSERT_TRUE(optionsScreenOpen());
    EXPECT_TRUE(worldStopped()) << "the game is paused under the screen";
    EXPECT_FLOAT_EQ(optionsView.screen.chosen.volume, 0.5f) << "the value in force is shown";

    goTo("bubble-palette");
    changeInOptions(1);
    EXPECT_EQ(settings.bubblePalette, BubblePalette::colourBlind) << "the palette changes at once";
    goTo("bubble-colours");
    changeInOptions(-1);
    goTo("window");
    changeInOptions(1);
    goTo("text-scale");
    changeInOptions(1);
    EXPECT_FLOAT_EQ(settings.textScale, 1.25f) << "the text at once";
    EXPECT_EQ(settings.gameRules.bubbleColours, 6) << "the rules wait while the screen is open";
    EXPECT_EQ(textOf(path), "# my settings\nvolume = 1   # loud\n\nfrobnicate = 3\n") << "nothing saved before closing";

    toggleOptionsScreen(200.0f);
    EXPECT_FALSE(optionsScreenOpen());
    EXPECT_FALSE(worldStopped()) << "the game goes on as it was";
    EXPECT_EQ(settings.gameRules.bubbleColours, 5) << "the rules are there for the next game";
    EXPECT_EQ(settings.windowMode, WindowMode::fullScreen) << "the window waits for the next start";
    EXPECT_FLOAT_EQ(settings.volume, 0.5f);
    EXPECT_TRUE(settings.muted);
    // The player's lines as they were, the volume and mute the screen did not change left out.
    EXPECT_EQ(textOf(path), "# my settings\nvolume = 1   # loud\n\nfrobnicate = 3\nwindow = windowed\n"
                            "bubble-palette = colour-blind\ntext-scale = 1.25\nbubble-colours = 5\n");

    // A volume changed on the screen is written into its own line, the comment kept.
    toggleOptionsScreen(300.0f);
    goTo("volume");
    changeInOptions(-1);
    EXPECT_FLOAT_EQ(settings.volume, 0.4f) << "the sound at once";
    toggleOptionsScreen(400.0f);
    EXPECT_NE(textOf(path).find("\nvolume = 0.4   # loud\n"), std::string::npos) << textOf(path);
}

TEST_F(OptionsKeys, APauseByPOutlastsTheScreenAndARefusedFileIsLeftAlone)
{
    setPausedByKey(true, 0.0f);
    settingsFileRefusedAtStart = true;
    toggleOptionsScreen(100.0f);
    goTo("mute");
    changeInOptions(1);
    EXPECT_TRUE(settings.muted);
    toggleOptionsScreen(200.0f);
    EXPECT_TRUE(frameTime.pausedByKey) << "paused with P before, paused after";
    EXPECT_EQ(textOf(path), "# my settings\nvolume = 1   # loud\n\nfrobnicate = 3\n");
}

TEST_F(OptionsKeys, ThePadStepsAsTheArrowsAndBackCloses)
{
    GamepadState rest;
    rest.connected = true;
    GamepadState down = rest;
    down.leftY = -0.8f;
    GamepadState right = rest;
    right.leftX = 0.9f;
    toggleOptionsScreen(0.0f);
    const int start = optionsView.screen.selected;
    padInOptions(padNudges(rest, down), padPresses(rest, down), 0.0f);
    padInOptions(padNudges(down, down), padPresses(down, down), 0.0f);  // held: one step only
    EXPECT_EQ(optionsView.screen.selected, start + 1);
    goTo("mute");
    padInOptions(padNudges(rest, right), padPresses(rest, right), 0.0f);
    EXPECT_TRUE(settings.muted) << "right changes";
    GamepadState a = rest;
    a.buttonA = true;
    padInOptions(padNudges(rest, a), padPresses(rest, a), 0.0f);
    EXPECT_FALSE(settings.muted) << "A changes as Enter";
    GamepadState back = rest;
    back.back = true;
    padInOptions(padNudges(rest, back), padPresses(rest, back), 0.0f);
    EXPECT_FALSE(optionsScreenOpen());
}

namespace {
// Every row, the title and the footer inside every common window, no two lines on one baseline
// running into each other.
TEST(OptionsLayout, FitsEveryCommonWindow)
{
    const int windows[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 720}, {1920, 1080}, {3840, 2160}, {320, 240}};
    const OptionsScreen screen = openOptionsScreen(Settings{});
    for (const auto& window : windows) {
        const OverlayLayout layout = layOutOptions(window[0], window[1], screen);
        ASSERT_EQ(layout.lines.size(), static_cast<std::size_t>(1 + 3 * settingKeyCount + 2));
        const std::string what = std::to_string(window[0]) + "x" + std::to_string(window[1]);
        for (std::size_t i = 0; i < layout.lines.size(); ++i) {
            const OverlayLine& line = layout.lines[i];
            EXPECT_GE(line.x - inkReach(layout.size), 0.0f) << what << ": " << line.text;
            EXPECT_LE(line.x + overlayTextWidth(line.text.c_str(), layout.size), static_cast<float>(window[0]))
                << what << ": " << line.text;
            EXPECT_GE(line.baselineY - inkAbove(layout.size), 0.0f) << what << ": " << line.text;
            EXPECT_LE(line.baselineY + inkBelow(layout.size), static_cast<float>(window[1])) << what << ": " << line.text;
            if (i + 1 < layout.lines.size() && layout.lines[i + 1].baselineY == line.baselineY) {
                EXPECT_LT(line.x + overlayTextWidth(line.text.c_str(), layout.size), layout.lines[i + 1].x)
                    << what << ": " << line.text;
            }
        }
    }
}

TEST(SettingsFileRefused, OnlyAFileRefusedWholeCounts)
{
    EXPECT_FALSE(settingsFileRefused({}));
    EXPECT_FALSE(settingsFileRefused({"settings.ini, line 2: volume: 'loud' is not a number from 0 to 1; it is left out"}));
    EXPECT_TRUE(settingsFileRefused({"settings.ini: not UTF-8 text, nor UTF-16 with a byte-order mark; it is not read and the defaults stand"}));
}
}  // namespace
