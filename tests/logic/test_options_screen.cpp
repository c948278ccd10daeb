// The options screen's model: every setting listed with its value, moving between rows, stepping
// values with wrapping at the ends, what comes into force when, and what is marked for saving.
#include "core/options_screen.h"

#include <gtest/gtest.h>

namespace {
// Finds the row through settingKeys, as the screen lists its rows in that table's order, so no
// test depends on a fixed position. An unknown name fails the test but still gives 0, a valid
// index for the callers that use it at once.
int rowOf(const char* name)
{
    for (int i = 0; i < settingKeyCount; ++i)
        if (std::string(settingKeys[i].name) == name) return i;
    ADD_FAILURE() << "no setting " << name;
    return 0;
}

// The screen opened on settings where the key has this value, its row selected.
OptionsScreen screenAt(const char* name, const char* value)
{
    Settings settings;
    // The value goes in as text through the key's own read, so a case with a value the key refuses
    // fails here, with its name, instead of stepping from a default.
    EXPECT_TRUE(findSettingKey(name)->read(value, settings)) << name << " = " << value;
    OptionsScreen screen = openOptionsScreen(settings);
    // A newly opened screen has row 0 selected and the move is relative, so moving by the row's
    // index lands exactly on that row.
    moveOptionsSelection(screen, rowOf(name));
    return screen;
}
}  // namespace

TEST(OptionsScreen, ListsEverySettingWithTheValueInForce)
{
    Settings inForce;
    inForce.volume = 0.5f;
    inForce.bubblePalette = BubblePalette::colourBlind;
    inForce.windowSize = {800, 600};
    const std::vector<OptionsRow> rows = optionsRows(openOptionsScreen(inForce));
    ASSERT_EQ(static_cast<int>(rows.size()), settingKeyCount);
    for (int i = 0; i < settingKeyCount; ++i) {
        EXPECT_STREQ(rows[i].name, settingKeys[i].name);
        // Both sides come from the same show function, so the loop proves the order and the source
        // of the values but not how they are written. The literal texts after it pin that down.
        EXPECT_EQ(rows[i].value, settingKeys[i].show(inForce));
        EXPECT_FALSE(rows[i].changed);
    }
    EXPECT_EQ(rows[rowOf("volume")].value, "0.5");
    EXPECT_EQ(rows[rowOf("bubble-palette")].value, "colour-blind");
    EXPECT_EQ(rows[rowOf("window-size")].value, "800x600");
}

TEST(OptionsScreen, MovingPastTheLastRowWrapsToTheFirst)
{
    OptionsScreen screen = openOptionsScreen(Settings{});
    EXPECT_EQ(screen.selected, 0);
    moveOptionsSelection(screen, -1);
    EXPECT_EQ(screen.selected, settingKeyCount - 1);
    moveOptionsSelection(screen, 1);
    EXPECT_EQ(screen.selected, 0);
    moveOptionsSelection(screen, 2);
    EXPECT_EQ(screen.selected, 2);
}

TEST(OptionsScreen, StepsNumbersFlipsSwitchesCyclesChoicesAndWrapsAtTheEnds)
{
    // One step from one value: direction 1 is a press to the right and -1 to the left, and both
    // values are texts as the key reads and shows them.
    struct Case {
        const char* key;
        const char* from;
        int direction;
        const char* to;
    };
    // The sensitivities step on multiples of 0.25 counted from zero, not from the low end of the
    // range: 0.1 goes to 0.25, not to 0.35. A window size below the smallest listed one, such as
    // 160x160, wraps to the largest when stepped left. A setting with two values gives the other
    // one in both directions.
    const Case cases[] = {
        {"volume", "0.5", 1, "0.6"},
        {"volume", "0.5", -1, "0.4"},
        {"volume", "1", 1, "0"},            // past the top: round to the bottom
        {"volume", "0", -1, "1"},           // and the other way
        {"volume", "0.95", 1, "1"},         // off the grid: to the next step
        {"volume", "0.95", -1, "0.9"},
        {"mouse-sensitivity", "1", 1, "1.25"},
        {"mouse-sensitivity", "0.1", 1, "0.25"},   // the range's end is not on the grid
        {"mouse-sensitivity", "0.25", -1, "0.1"},
        {"mouse-sensitivity", "10", 1, "0.1"},
        {"mouse-sensitivity", "0.1", -1, "10"},
        {"mouse-sensitivity", "1.37", 1, "1.5"},
        {"mouse-sensitivity", "1.37", -1, "1.25"},
        {"text-scale", "4", 1, "0.5"},
        {"text-scale", "0.5", -1, "4"},
        {"pad-look-sensitivity", "2", -1, "1.75"},
        {"mute", "no", 1, "yes"},
        {"mute", "yes", -1, "no"},
        {"invert-vertical-look", "no", -1, "yes"},
        {"multisampling", "yes", 1, "no"},
        {"window", "fullscreen", 1, "windowed"},
        {"window", "windowed", 1, "fullscreen"},
        {"window", "windowed", -1, "fullscreen"},
        {"bubble-palette", "original", 1, "colour-blind"},
        {"bubble-palette", "colour-blind", 1, "original"},
        {"bubble-palette", "original", -1, "colour-blind"},
        {"window-size", "1024x768", 1, "1280x720"},
        {"window-size", "1024x768", -1, "800x600"},
        {"window-size", "1000x700", 1, "1024x768"},   // a size set by hand steps to its neighbours
        {"window-size", "1000x700", -1, "800x600"},
        {"window-size", "3840x2160", 1, "640x480"},
        {"window-size", "640x480", -1, "3840x2160"},
        {"window-size", "160x160", -1, "3840x2160"},
    };
    for (const Case& c : cases) {
        OptionsScreen screen = screenAt(c.key, c.from);
        changeSelectedOption(screen, c.direction);
        EXPECT_EQ(optionsRows(screen)[rowOf(c.key)].value, c.to)
            << c.key << " from " << c.from << (c.direction > 0 ? " right" : " left");
        EXPECT_TRUE(optionsRows(screen)[rowOf(c.key)].changed) << c.key;
    }
}

TEST(OptionsScreen, StepsOfANumberDoNotDrift)
{
    // 0.1 has no exact binary form, so adding it again and again could gather an error that would
    // show up in the text.
    OptionsScreen screen = screenAt("volume", "0");
    for (int step = 0; step < 7; ++step) changeSelectedOption(screen, 1);
    EXPECT_EQ(optionsRows(screen)[rowOf("volume")].value, "0.7");
    // From 0.7 three steps reach 1 and the fourth wraps to 0. A sum that had drifted to just under
    // 1 would need one step more, and the text would not be 0 here.
    for (int step = 0; step < 4; ++step) changeSelectedOption(screen, 1);
    EXPECT_EQ(optionsRows(screen)[rowOf("volume")].value, "0") << "ten steps up and one more wraps";
}

TEST(OptionsScreen, SaysWhenEachSettingComesIntoForce)
{
    const std::vector<OptionsRow> rows = optionsRows(openOptionsScreen(Settings{}));
    for (const char* atStart : {"window", "window-size", "multisampling"})
        EXPECT_EQ(rows[rowOf(atStart)].takesEffect, SettingTakesEffect::nextStart) << atStart;
    for (const char* atOnce : {"volume", "mute", "bubble-palette", "text-scale", "mouse-sensitivity",
                               "invert-vertical-look", "pad-look-sensitivity"})
        EXPECT_EQ(rows[rowOf(atOnce)].takesEffect, SettingTakesEffect::now) << atOnce;
}

TEST(OptionsScreen, OnlyTheSettingsThatCanComeIntoForceAtOnceDo)
{
    Settings inForce;
    OptionsScreen screen = openOptionsScreen(inForce);
    moveOptionsSelection(screen, rowOf("volume"));
    changeSelectedOption(screen, -1);
    // The selection moves by a distance, not to a row, so each further move is the difference
    // between the target row and the one selected now.
    moveOptionsSelection(screen, rowOf("window") - rowOf("volume"));
    changeSelectedOption(screen, 1);
    moveOptionsSelection(screen, rowOf("bubble-palette") - rowOf("window"));
    changeSelectedOption(screen, 1);
    // Copies into the running settings only those choices that take effect now. The screen keeps
    // the full set in chosen, which is why the two window modes differ below.
    applyOptionsNow(screen, inForce);
    EXPECT_FLOAT_EQ(inForce.volume, 0.9f);
    EXPECT_EQ(inForce.bubblePalette, BubblePalette::colourBlind);
    EXPECT_EQ(inForce.windowMode, WindowMode::fullScreen) << "the window changes at the next start";
    EXPECT_EQ(screen.chosen.windowMode, WindowMode::windowed) << "but the screen shows and saves the choice";
}

TEST(OptionsScreen, OnlyWhatWasChangedHereIsMarkedForSaving)
{
    // Values from the command line are in force but untouched here: they are not saved.
    Settings inForce;
    inForce.textScale = 2.0f;
    inForce.muted = true;
    OptionsScreen screen = openOptionsScreen(inForce);
    // The screen opens on the values in force and marks nothing by itself, so a value that differs
    // from the default does not count as a change.
    EXPECT_TRUE(changedOptionKeys(screen).empty());
    moveOptionsSelection(screen, rowOf("volume"));
    changeSelectedOption(screen, 1);
    moveOptionsSelection(screen, rowOf("window-size") - rowOf("volume"));
    changeSelectedOption(screen, 1);
    changeSelectedOption(screen, -1);  // stepped back, but the player chose it here
    // The keys do not come in the order of the changes: the volume was changed first and stands
    // second. Window-size is listed although its value is back where it began, so the mark records
    // the act of changing and not a difference in value.
    EXPECT_EQ(changedOptionKeys(screen), (std::vector<std::string>{"window-size", "volume"}));
    EXPECT_EQ(optionsRows(screen)[rowOf("text-scale")].value, "2");
}
