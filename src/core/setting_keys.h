// The settings a player chooses by name, in the settings file ("key = value") and on the command line
// (--key=value): one table, so a new setting is one entry that both understand.
#pragma once

#include "core/settings.h"

#include <string>

// When a setting changed while playing comes into force.
enum class SettingTakesEffect { now, nextGame, nextStart };

struct SettingKey {
    const char* name;       // the file's key and the long option's name
    const char* valueHint;  // what a good value looks like: "yes or no", "a number from 0.5 to 4"
    const char* help;       // what it does, for the command line's help
    bool isSwitch;          // yes or no; on the command line also --name and --no-name
    // Writes a good value into settings and gives true; leaves settings alone otherwise.
    bool (*read)(const std::string& value, Settings& settings);
    // The key's current value as read would take it back.
    std::string (*show)(const Settings& settings);
    // The next value up (direction +1) or down (-1) for a player stepping through them: a number
    // steps along its grid, a switch flips, a choice cycles; past either end of the range it wraps.
    void (*step)(int direction, Settings& settings);
    SettingTakesEffect takesEffect;
};

extern const SettingKey settingKeys[];
extern const int settingKeyCount;

// The entry of that name, or nullptr.
const SettingKey* findSettingKey(const std::string& name);
// Puts the key's default value back into settings.
void resetSetting(const SettingKey& key, Settings& settings);

// The value readers the command line shares: surrounding white space is not allowed here, and
// letters may be in either case.
bool readSwitch(const std::string& text, bool& value);
bool readWindowSize(const std::string& text, WindowSize& size);
