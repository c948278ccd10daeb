// Moving about the options screen and stepping its values; which of them come into force at once.
#include "core/options_screen.h"

// Edits a private copy of the settings, so stepping values leaves the game's own untouched until
// applyOptionsNow is called. Rows are indices into settingKeys throughout, so selected and changed
// must stay within that table. Stepping marks a row, and the marks decide what is applied and
// which keys are listed.
OptionsScreen openOptionsScreen(const Settings& inForce)
{
    OptionsScreen screen;
    screen.chosen = inForce;
    screen.changed.assign(static_cast<std::size_t>(settingKeyCount), false);
    return screen;
}

void moveOptionsSelection(OptionsScreen& screen, int rows)
{
    // C++ remainders keep the sign, hence the second round: with 15 rows, up from row 0 gives -1,
    // then 14.
    screen.selected = ((screen.selected + rows) % settingKeyCount + settingKeyCount) % settingKeyCount;
}

void changeSelectedOption(OptionsScreen& screen, int direction)
{
    settingKeys[screen.selected].step(direction < 0 ? -1 : 1, screen.chosen);
    screen.changed[static_cast<std::size_t>(screen.selected)] = true;
}

std::vector<OptionsRow> optionsRows(const OptionsScreen& screen)
{
    std::vector<OptionsRow> rows;
    for (int i = 0; i < settingKeyCount; ++i)
        rows.push_back({settingKeys[i].name, settingKeys[i].show(screen.chosen), settingKeys[i].takesEffect,
                        screen.changed[static_cast<std::size_t>(i)]});
    return rows;
}

void applyOptionsNow(const OptionsScreen& screen, Settings& inForce)
{
    for (int i = 0; i < settingKeyCount; ++i) {
        const SettingKey& key = settingKeys[i];
        // Changes for the next game or start stay in chosen.
        if (screen.changed[static_cast<std::size_t>(i)] && key.takesEffect == SettingTakesEffect::now)
            key.read(key.show(screen.chosen), inForce);
    }
}

std::vector<std::string> changedOptionKeys(const OptionsScreen& screen)
{
    std::vector<std::string> keys;
    for (int i = 0; i < settingKeyCount; ++i)
        if (screen.changed[static_cast<std::size_t>(i)]) keys.push_back(settingKeys[i].name);
    return keys;
}
