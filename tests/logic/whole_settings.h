// Settings compared whole: through the shown value of every key of the settings table, and the display
// toggles, which have no keys. A member added to Settings stops the build here until it is counted.
#pragma once

#include "core/setting_keys.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace whole_settings {
// Converts to any member's type, so an aggregate's brace initializer shows how many members it has.
struct AnyMember {
    template <class T>
    operator T() const;
};

template <class Aggregate, std::size_t... I>
constexpr auto initializableWith(std::index_sequence<I...>) -> decltype(Aggregate{(void(I), AnyMember{})...}, true)
{
    return true;
}

template <class Aggregate>
constexpr bool initializableWith(...)
{
    return false;
}

template <class Aggregate, std::size_t count>
constexpr bool hasMembers = initializableWith<Aggregate>(std::make_index_sequence<count>{}) &&
                            !initializableWith<Aggregate>(std::make_index_sequence<count + 1>{});

// The four display toggles the function keys flip; every other member is one key's.
constexpr int displayToggleCount = 4;
constexpr int settingsMemberCount = 18;
static_assert(hasMembers<Settings, settingsMemberCount>,
              "Settings gained or lost a member: count it here, and give it a key or list it below");
// The game's rules stand in Settings as one member, with a key for each of their own.
constexpr int gameRulesMemberCount = 2;
static_assert(hasMembers<GameRules, gameRulesMemberCount>,
              "GameRules gained or lost a member: count it here, and give it a key");
// The values a player chooses or toggles: one key or display toggle each.
constexpr int settingValueCount = settingsMemberCount - 1 + gameRulesMemberCount;
}  // namespace whole_settings

// One "name = value" line per key, then the display toggles: equal lists are equal settings.
inline std::vector<std::string> settingsAsShown(const Settings& chosen)
{
    std::vector<std::string> shown;
    for (int i = 0; i < settingKeyCount; ++i)
        shown.push_back(std::string(settingKeys[i].name) + " = " + settingKeys[i].show(chosen));
    const auto toggle = [&shown](const char* name, bool on) { shown.push_back(std::string(name) + (on ? " on" : " off")); };
    toggle("showFrameRate", chosen.showFrameRate);
    toggle("wireframe", chosen.wireframe);
    toggle("frustumCulling", chosen.frustumCulling);
    toggle("transparencyOff", chosen.transparencyOff);
    return shown;
}
