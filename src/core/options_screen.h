// The options screen's model: every setting of the settings table with the value chosen, the row
// the player is on, and which settings the player changed here, which alone are saved.
#pragma once

#include "core/setting_keys.h"
#include "core/settings.h"

#include <string>
#include <vector>

struct OptionsScreen {
    // The values as the screen shows them: those in force when it opened, with the player's changes.
    // A change that waits for the next game or start is here, not yet in the game's settings.
    Settings chosen;
    int selected = 0;           // the row, an index into settingKeys
    std::vector<bool> changed;  // by row: changed on this screen (even if stepped back again)
};

struct OptionsRow {
    const char* name;
    std::string value;
    SettingTakesEffect takesEffect;
    bool changed;
};

OptionsScreen openOptionsScreen(const Settings& inForce);
// Up (-1) or down (+1) a row; from the last row down is the first again, and the other way round.
void moveOptionsSelection(OptionsScreen& screen, int rows);
// Steps the selected setting's value right (+1) or left (-1), and marks it changed.
void changeSelectedOption(OptionsScreen& screen, int direction);
std::vector<OptionsRow> optionsRows(const OptionsScreen& screen);
// Copies the settings changed here that take effect at once into the game's settings.
void applyOptionsNow(const OptionsScreen& screen, Settings& inForce);
// The keys changed on the screen, in the table's order: what saving writes.
std::vector<std::string> changedOptionKeys(const OptionsScreen& screen);
