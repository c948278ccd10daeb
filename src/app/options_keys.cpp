// Opening, moving about, changing and closing the options screen, and saving what changed there.
#include "app/options_keys.h"

#include "core/frame_clock.h"
#include "core/settings.h"
#include "core/settings_save.h"
#include "game/bubble.h"
#include "platform/settings_location.h"
#include "platform/test_events.h"
#include "render/options_view.h"
#include "render/overlay_note.h"

#include <cstdio>

bool settingsFileRefusedAtStart = false;

namespace {
bool pausedBeforeOpening = false;

// The changes that come into force at once, into the game's settings; the palette is taken up by
// the bubbles' colour rows.
void applyNow()
{
    applyOptionsNow(optionsView.screen, settings);
    useBubblePalette(settings.bubblePalette);
}

// Changed rules wait in the settings for the next new game, which takes them; the window's settings
// only wait in the file for the next start.
void applyAtNextGame()
{
    for (int i = 0; i < settingKeyCount; ++i) {
        const SettingKey& key = settingKeys[i];
        if (optionsView.screen.changed[static_cast<std::size_t>(i)] && key.takesEffect == SettingTakesEffect::nextGame)
            key.read(key.show(optionsView.screen.chosen), settings);
    }
}

void save(float nowMs)
{
    const std::vector<std::string> keys = changedOptionKeys(optionsView.screen);
    const std::string problem =
        saveSettingsFile(settingsFilePath(), keys, optionsView.screen.chosen, settingsFileRefusedAtStart);
    if (!problem.empty()) {
        std::fprintf(stderr, "reefward: %s\n", problem.c_str());
        writeTestEvent(problem.c_str());
        showOverlayNote(problem, nowMs);
    } else if (!keys.empty()) {
        writeTestEvent("settings saved");
    }
}
}  // namespace

bool optionsScreenOpen() { return optionsView.open; }

void toggleOptionsScreen(float nowMs)
{
    if (!optionsView.open) {
        optionsView.screen = openOptionsScreen(settings);
        optionsView.open = true;
        pausedBeforeOpening = frameTime.pausedByKey;
        setPausedByKey(true, nowMs);
        writeTestEvent("options open");
        return;
    }
    optionsView.open = false;
    applyNow();
    applyAtNextGame();
    writeTestEvent("options closed");
    save(nowMs);
    setPausedByKey(pausedBeforeOpening, nowMs);
}

void moveInOptions(int rows)
{
    if (!optionsView.open) return;
    moveOptionsSelection(optionsView.screen, rows);
    writeTestEvent((std::string("options on ") + settingKeys[optionsView.screen.selected].name).c_str());
}

void changeInOptions(int direction)
{
    if (!optionsView.open) return;
    changeSelectedOption(optionsView.screen, direction);
    applyNow();
    const SettingKey& key = settingKeys[optionsView.screen.selected];
    writeTestEvent((std::string("options ") + key.name + " = " + key.show(optionsView.screen.chosen)).c_str());
}

void padInOptions(const PadNudges& nudges, const PadPresses& presses, float nowMs)
{
    if (!optionsView.open) return;
    if (nudges.rows != 0) moveInOptions(nudges.rows);
    if (nudges.change != 0) changeInOptions(nudges.change);
    if (presses.a) changeInOptions(1);
    if (presses.back) toggleOptionsScreen(nowMs);
}
