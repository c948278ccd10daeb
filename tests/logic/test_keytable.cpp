// Key table: held characters, toggled special keys and the entries the two kinds share.
#include "app/keytable.h"
#include "core/settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {
// CtrlDown and CtrlUp arrive with Ctrl held, as glutGetModifiers reports it.
enum class Event { Down, Up, CtrlDown, CtrlUp, Special };

// The events run in order on a cleared table, and then one entry is compared. That entry need not
// be the code of an event: the Left arrow is special key 100 but sets the entry of "d".
struct KeyCase {
    const char* what;
    std::vector<std::pair<Event, int>> events;
    int entry;
    int expected;
};

// Characters are cut to an unsigned char, but a special key's code is passed on as the whole int.
// That is how 300 and -1 reach toggleSpecialKey unchanged, to be turned down there.
void apply(Event event, int code)
{
    switch (event) {
    case Event::Down: pressCharacterKey(static_cast<unsigned char>(code), false); break;
    case Event::Up: releaseCharacterKey(static_cast<unsigned char>(code), false); break;
    case Event::CtrlDown: pressCharacterKey(static_cast<unsigned char>(code), true); break;
    case Event::CtrlUp: releaseCharacterKey(static_cast<unsigned char>(code), true); break;
    case Event::Special: toggleSpecialKey(code); break;
    }
}
}  // namespace

TEST(KeyTable, EntriesFollowPressesReleasesAndToggles)
{
    // With Ctrl held a letter arrives as its number in the alphabet, so Ctrl+W is 23. A release in
    // either form must end a press in the other: w down and 23 up clears "w", and 23 down and w up
    // clears 23. Code 9 without Ctrl is Tab, and letting go of i must leave that alone.
    const KeyCase cases[] = {
        {"held w is set", {{Event::Down, 'w'}}, 'w', 1},
        {"released w is clear", {{Event::Down, 'w'}, {Event::Up, 'w'}}, 'w', 0},
        {"capital W (Shift or Caps Lock) counts as w", {{Event::Down, 'W'}}, 'w', 1},
        {"F2 toggles on", {{Event::Special, 2}}, 2, 1},
        {"F2 twice toggles off", {{Event::Special, 2}, {Event::Special, 2}}, 2, 0},
        {"F8 shares entry 8 with Backspace", {{Event::Special, 8}}, 8, 1},
        {"Backspace release ends an F8 toggle", {{Event::Special, 8}, {Event::Up, 8}}, 8, 0},
        {"F9 shares entry 9 with Tab", {{Event::Special, 9}, {Event::Down, 9}, {Event::Up, 9}}, 9, 0},
        {"Tab held while F9 off", {{Event::Down, 9}}, 9, 1},
        {"Left arrow toggles the d entry", {{Event::Special, 100}}, 'd', 1},
        {"releasing d ends the Left toggle", {{Event::Special, 100}, {Event::Up, 'd'}}, 'd', 0},
        {"character 3 held sets the wireframe entry", {{Event::CtrlDown, 3}}, 3, 1},
        {"a special code beyond the table changes nothing", {{Event::Special, 300}}, 300 % 256, 0},
        {"a negative special code changes nothing", {{Event::Special, -1}}, 255, 0},
        // The window system reports modifier keys as special keys whose codes are letters' entries.
        {"Right-Ctrl (0x73) leaves s alone", {{Event::Special, 0x73}}, 's', 0},
        {"Right-Super (0x77) leaves w alone", {{Event::Special, 0x77}}, 'w', 0},
        {"Num Lock (0x6D) leaves m alone", {{Event::Special, 0x6D}}, 'm', 0},
        {"Insert, the last of the navigation keys, still toggles", {{Event::Special, 108}}, 108, 1},
        {"F12 still toggles", {{Event::Special, 12}}, 12, 1},
        // Shift or Ctrl changing while a letter is held: its release arrives in another form.
        {"w down, Shift, W up ends the swim", {{Event::Down, 'w'}, {Event::Up, 'W'}}, 'w', 0},
        {"w down, Ctrl, Ctrl+w up ends the swim", {{Event::Down, 'w'}, {Event::CtrlUp, 23}}, 'w', 0},
        {"Ctrl+w down, Ctrl let go, w up ends it", {{Event::CtrlDown, 23}, {Event::Up, 'w'}}, 23, 0},
        {"W down, Shift let go, w up ends it", {{Event::Down, 'W'}, {Event::Up, 'w'}}, 'w', 0},
        {"Shift+X clears", {{Event::Down, 'X'}}, 'x', 1},
        {"capital A turns, capital D too", {{Event::Down, 'A'}, {Event::Down, 'D'}, {Event::Up, 'A'}}, 'd', 1},
        {"releasing h leaves an F8 toggle on", {{Event::Special, 8}, {Event::Down, 'h'}, {Event::Up, 'h'}}, 8, 1},
        {"releasing i leaves an F9 toggle on", {{Event::Special, 9}, {Event::Up, 'I'}}, 9, 1},
        {"releasing D, as d, ends a Left-arrow toggle", {{Event::Special, 100}, {Event::Down, 'D'}, {Event::Up, 'D'}}, 'd', 0},
        {"releasing another letter leaves w held", {{Event::Down, 'w'}, {Event::Down, 'a'}, {Event::Up, 'A'}}, 'w', 1},
        // Tab, Backspace and Enter share their codes with Ctrl+I, Ctrl+H and Ctrl+M.
        {"Tab held, i tapped: Tab still held", {{Event::Down, 9}, {Event::Down, 'i'}, {Event::Up, 'i'}}, 9, 1},
        {"Tab held, I tapped: Tab still held", {{Event::Down, 9}, {Event::Down, 'I'}, {Event::Up, 'I'}}, 9, 1},
        {"Backspace held, h tapped: still held", {{Event::Down, 8}, {Event::Down, 'h'}, {Event::Up, 'h'}}, 8, 1},
        {"Enter held, m tapped: still held", {{Event::Down, 13}, {Event::Down, 'm'}, {Event::Up, 'm'}}, 13, 1},
        {"Tab released ends its own hold", {{Event::Down, 9}, {Event::Down, 'i'}, {Event::Up, 9}}, 9, 0},
        {"Tab released leaves i held", {{Event::Down, 'i'}, {Event::Down, 9}, {Event::Up, 9}}, 'i', 1},
        {"Backspace released leaves h held", {{Event::Down, 'h'}, {Event::Down, 8}, {Event::Up, 8}}, 'h', 1},
        {"Ctrl+I down, Ctrl let go, i up ends it", {{Event::CtrlDown, 9}, {Event::Up, 'i'}}, 9, 0},
        {"Ctrl+H down, Ctrl let go, H up ends it", {{Event::CtrlDown, 8}, {Event::Up, 'H'}}, 8, 0},
        {"Ctrl+M down, Ctrl let go, m up ends it", {{Event::CtrlDown, 13}, {Event::Up, 'm'}}, 13, 0},
        {"i down, Ctrl, Ctrl+I up ends i", {{Event::Down, 'i'}, {Event::CtrlUp, 9}}, 'i', 0},
    };
    for (const KeyCase& c : cases) {
        // The table is shared by the whole program, so without this a key left held by one case
        // would count in the next.
        clearKeyTable();
        for (const auto& [event, code] : c.events) apply(event, code);
        EXPECT_EQ(KeyTable[c.entry], c.expected) << c.what;
    }
}

TEST(KeyTable, ToggleReportsTheNewValueAndRejectsCodesOutsideTheClassicSet)
{
    clearKeyTable();
    // The return value is the entry's new state, 1 or 0, while -1 says that the code was turned
    // down.
    EXPECT_EQ(toggleSpecialKey(3), 1);
    EXPECT_EQ(toggleSpecialKey(3), 0);
    // Several of these lie right beside accepted codes: 13 follows F12, while 99 and 109 lie on
    // either side of 100 to 108.
    for (int code : {-5, 0, 13, 99, 109, 0x70, 0x73, 0x77, 256}) EXPECT_EQ(toggleSpecialKey(code), -1) << code;
    unsigned char untouched[keyTableSize] = {};
    // The whole table is compared with zeros, so a rejected code that wrote to some other entry
    // would show too. The two toggles above cancel out and leave nothing behind.
    EXPECT_EQ(std::memcmp(KeyTable, untouched, sizeof KeyTable), 0);
}

// A held key and a toggle both read as 1 in KeyTable, so releaseHeldKeys cannot go by the entry
// alone to tell them apart. The cases where both kinds meet in one entry or one sequence test
// that.
TEST(KeyTable, LosingTheFocusReleasesHeldKeysAndKeepsToggles)
{
    // Events before the focus goes, then the entry and its value after it.
    const KeyCase cases[] = {
        {"held w is released", {{Event::Down, 'w'}}, 'w', 0},
        {"held a is released", {{Event::Down, 'a'}}, 'a', 0},
        {"held x is released", {{Event::Down, 'x'}}, 'x', 0},
        {"Shift+W held is released", {{Event::Down, 'W'}}, 'w', 0},
        {"Ctrl+w held is released", {{Event::CtrlDown, 23}}, 23, 0},
        {"Tab held is released", {{Event::Down, 9}}, 9, 0},
        {"F9 stays on", {{Event::Special, 9}}, 9, 1},
        {"F8 stays on", {{Event::Special, 8}}, 8, 1},
        {"F2 stays on", {{Event::Special, 2}}, 2, 1},
        {"the Left-arrow turn stays on", {{Event::Special, 100}}, 'd', 1},
        {"F3 stays on while w is let go", {{Event::Special, 3}, {Event::Down, 'w'}}, 3, 1},
        {"a released key stays released", {{Event::Down, 's'}, {Event::Up, 's'}}, 's', 0},
        // Backspace held over an F8 toggle: its release would end the toggle too, and so does this.
        {"Backspace held over F8 counts as let go", {{Event::Special, 8}, {Event::Down, 8}}, 8, 0},
    };
    for (const KeyCase& c : cases) {
        clearKeyTable();
        for (const auto& [event, code] : c.events) apply(event, code);
        releaseHeldKeys();
        EXPECT_EQ(KeyTable[c.entry], c.expected) << c.what;
    }

    // Keys pressed again once the focus is back hold as before, and let go as before.
    clearKeyTable();
    // This second part shows that the release leaves no trace that would block the next press or
    // its release.
    apply(Event::Down, 'w');
    releaseHeldKeys();
    apply(Event::Down, 'w');
    EXPECT_EQ(KeyTable['w'], 1);
    apply(Event::Up, 'w');
    EXPECT_EQ(KeyTable['w'], 0);
}

// The settings are read directly after the events, with no other call in between, so the key
// functions themselves must keep them in step with entries 2, 3, 8 and 9.
TEST(KeyTable, TheDisplaySettingsFollowTheirEntries)
{
    // Events, then the four settings the frame reads: frame rate, wireframe, culling, transparency off.
    struct SettingsCase {
        const char* what;
        std::vector<std::pair<Event, int>> events;
        bool frameRate, wireframe, culling, transparencyOff;
    };
    // It does not matter which key filled an entry: F9 and a held Tab both turn transparency off
    // through entry 9, and Ctrl+B shows the frame rate through entry 2.
    const SettingsCase cases[] = {
        {"nothing pressed", {}, false, false, false, false},
        {"F2, F3, F8, F9 toggled on", {{Event::Special, 2}, {Event::Special, 3}, {Event::Special, 8}, {Event::Special, 9}},
         true, true, true, true},
        {"F8 twice is off again", {{Event::Special, 8}, {Event::Special, 8}}, false, false, false, false},
        {"Tab held turns transparency off", {{Event::Down, 9}}, false, false, false, true},
        {"Tab let go ends an F9 toggle", {{Event::Special, 9}, {Event::Down, 9}, {Event::Up, 9}}, false, false, false, false},
        {"Backspace let go ends an F8 toggle", {{Event::Special, 8}, {Event::Down, 8}, {Event::Up, 8}}, false, false, false, false},
        {"character 3 held shows wireframe", {{Event::Down, 3}}, false, true, false, false},
        {"Ctrl+B held shares F2's entry", {{Event::CtrlDown, 2}}, true, false, false, false},
    };
    for (const SettingsCase& c : cases) {
        clearKeyTable();
        for (const auto& [event, code] : c.events) apply(event, code);
        EXPECT_EQ(settings.showFrameRate, c.frameRate) << c.what;
        EXPECT_EQ(settings.wireframe, c.wireframe) << c.what;
        EXPECT_EQ(settings.frustumCulling, c.culling) << c.what;
        EXPECT_EQ(settings.transparencyOff, c.transparencyOff) << c.what;
    }
    // Clearing the table must bring the settings back as well; the last case left entry 2 set.
    clearKeyTable();
    EXPECT_FALSE(settings.transparencyOff);
}

// Mute changes with a press and not with a release, unlike the settings that follow an entry: m
// down turns it on, m up leaves it on, and the next press, here as a capital, turns it off.
TEST(KeyTable, MFlipsMuteWithEachPress)
{
    clearKeyTable();
    // The settings are global, so the starting value is set here and not taken from whatever ran
    // before.
    settings.muted = false;
    pressCharacterKey('m', false);
    EXPECT_TRUE(settings.muted);
    releaseCharacterKey('m', false);
    EXPECT_TRUE(settings.muted) << "letting go of M unmuted";
    pressCharacterKey('M', false);
    EXPECT_FALSE(settings.muted) << "Shift+M did not flip it back";
    releaseCharacterKey('M', false);
    // Both calls send 13, the code that Ctrl+M shares with Enter, and neither is the letter
    // itself, so mute must still be off after them.
    pressCharacterKey(13, true);  // Ctrl+M
    pressCharacterKey(13, false);  // Enter
    EXPECT_FALSE(settings.muted) << "Ctrl+M or Enter muted";
    clearKeyTable();
    EXPECT_FALSE(settings.muted);
}

// Every capital, as Shift or Caps Lock sends it, holds and lets go its lower-case entry and never its
// own; every other code is its own entry, the ones next to the capitals included.
TEST(KeyTable, EveryCapitalFoldsToItsLetter)
{
    // The loop runs over every code, so the neighbours of the capitals, "@" at 64 and "[" at 91,
    // are shown to stay as they are.
    for (int code = 0; code < keyTableSize; ++code) {
        const bool capital = code >= 'A' && code <= 'Z';
        // For "W" this is 87 - 65 + 97 = 119, which is "w".
        const int folded = capital ? code - 'A' + 'a' : code;
        EXPECT_EQ(lowerCaseLetter(static_cast<unsigned char>(code)), folded) << code;
    }
    // The loop below also presses the capital M, which flips mute, so the settings are saved
    // first.
    const Settings saved = settings;
    for (char capital = 'A'; capital <= 'Z'; ++capital) {
        const char letter = static_cast<char>(capital - 'A' + 'a');
        clearKeyTable();
        apply(Event::Down, capital);
        EXPECT_EQ(KeyTable[static_cast<unsigned char>(letter)], 1) << capital;
        // The capital's own entry must stay empty, or a release that arrives as the small letter
        // could leave it set.
        EXPECT_EQ(KeyTable[static_cast<unsigned char>(capital)], 0) << capital;
        apply(Event::Up, capital);
        EXPECT_EQ(KeyTable[static_cast<unsigned char>(letter)], 0) << capital;
    }
    // The order counts: clearing the table changes the settings too, so the saved ones are put
    // back last.
    clearKeyTable();
    settings = saved;
}
