// Key table: held characters, toggled special keys and the entries the two kinds share.
#include "app/keytable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {
enum class Event { Down, Up, Special };

struct KeyCase {
    const char* what;
    std::vector<std::pair<Event, int>> events;
    int entry;
    int expected;
};

void apply(Event event, int code)
{
    switch (event) {
    case Event::Down: pressCharacterKey(static_cast<unsigned char>(code)); break;
    case Event::Up: releaseCharacterKey(static_cast<unsigned char>(code)); break;
    case Event::Special: toggleSpecialKey(code); break;
    }
}
}  // namespace

TEST(KeyTable, EntriesFollowPressesReleasesAndToggles)
{
    const KeyCase cases[] = {
        {"held w is set", {{Event::Down, 'w'}}, 'w', 1},
        {"released w is clear", {{Event::Down, 'w'}, {Event::Up, 'w'}}, 'w', 0},
        {"capital W sets its own entry, not w", {{Event::Down, 'W'}}, 'w', 0},
        {"F2 toggles on", {{Event::Special, 2}}, 2, 1},
        {"F2 twice toggles off", {{Event::Special, 2}, {Event::Special, 2}}, 2, 0},
        {"F8 shares entry 8 with Backspace", {{Event::Special, 8}}, 8, 1},
        {"Backspace release ends an F8 toggle", {{Event::Special, 8}, {Event::Up, 8}}, 8, 0},
        {"F9 shares entry 9 with Tab", {{Event::Special, 9}, {Event::Down, 9}, {Event::Up, 9}}, 9, 0},
        {"Tab held while F9 off", {{Event::Down, 9}}, 9, 1},
        {"Left arrow toggles the d entry", {{Event::Special, 100}}, 'd', 1},
        {"releasing d ends the Left toggle", {{Event::Special, 100}, {Event::Up, 'd'}}, 'd', 0},
        {"character 3 held sets the wireframe entry", {{Event::Down, 3}}, 3, 1},
        {"a special code beyond the table changes nothing", {{Event::Special, 300}}, 300 % 256, 0},
        {"a negative special code changes nothing", {{Event::Special, -1}}, 255, 0},
    };
    for (const KeyCase& c : cases) {
        std::memset(KeyTable, 0, sizeof KeyTable);
        for (const auto& [event, code] : c.events) apply(event, code);
        EXPECT_EQ(KeyTable[c.entry], c.expected) << c.what;
    }
}

TEST(KeyTable, ToggleReportsTheNewValueAndRejectsCodesOutsideTheTable)
{
    std::memset(KeyTable, 0, sizeof KeyTable);
    EXPECT_EQ(toggleSpecialKey(3), 1);
    EXPECT_EQ(toggleSpecialKey(3), 0);
    EXPECT_EQ(toggleSpecialKey(256), -1);
    EXPECT_EQ(toggleSpecialKey(-5), -1);
    unsigned char untouched[keyTableSize] = {};
    EXPECT_EQ(std::memcmp(KeyTable, untouched, sizeof KeyTable), 0);
}
