// Keys by place: the places' names and codes, and a key at a movement place moving the fish whatever
// character the layout gives it.
#include "app/keytable.h"
#include "platform/key_places.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
constexpr const char* movementLetters = "wasdx";

// An X keymap bitmap with the given key codes down.
struct Keymap {
    char bits[32] = {};
    void press(int code) { bits[code / 8] = static_cast<char>(bits[code / 8] | (1 << (code % 8))); }
};

// The X key codes of the five places on a keyboard whose key names sit at these codes, found by name
// as the platform finds them.
struct Keyboard {
    const char* what;
    struct NamedKey {
        const char* name;
        int code;
    } keys[7];
};

void placeKeycodes(const Keyboard& keyboard, int keycodes[keyPlaceCount])
{
    for (int place = 0; place < keyPlaceCount; ++place) keycodes[place] = -1;
    for (const Keyboard::NamedKey& key : keyboard.keys) {
        const int place = keyPlaceOfXkbName(key.name);
        if (place >= 0) keycodes[place] = key.code;
    }
}

TEST(KeyPlaces, TheKeyNamesFindThePlacesAtTheKeyboardsOwnCodes)
{
    const Keyboard keyboards[] = {
        // The names of the evdev and xfree86 key codes; other names around them find no place.
        {"evdev", {{"AD02", 25}, {"AC01", 38}, {"AC02", 39}, {"AC03", 40}, {"AB02", 53}, {"AD01", 24}, {"TAB\0", 23}}},
        // An old Macintosh keyboard numbers its keys differently.
        {"macintosh", {{"AD02", 21}, {"AC01", 8}, {"AC02", 9}, {"AC03", 10}, {"AB02", 15}, {"AB01", 14}, {"AE02", 27}}},
    };
    for (const Keyboard& keyboard : keyboards) {
        SCOPED_TRACE(keyboard.what);
        int keycodes[keyPlaceCount];
        placeKeycodes(keyboard, keycodes);
        for (int place = 0; place < keyPlaceCount; ++place) {
            EXPECT_EQ(keycodes[place], keyboard.keys[place].code) << keyPlaces[place].letter;
            Keymap keymap;
            keymap.press(keyboard.keys[place].code);
            EXPECT_EQ(keyPlacesInKeymap(keymap.bits, keycodes), 1u << place) << keyPlaces[place].letter;
        }
        // The keys beside them are at no place, alone or with a place held.
        Keymap beside;
        beside.press(keyboard.keys[5].code);
        beside.press(keyboard.keys[6].code);
        EXPECT_EQ(keyPlacesInKeymap(beside.bits, keycodes), 0u);
        beside.press(keyboard.keys[2].code);
        beside.press(keyboard.keys[4].code);
        EXPECT_EQ(keyPlacesInKeymap(beside.bits, keycodes), (1u << 2) | (1u << 4));
    }
    // A name only begins like a place's, and a code no keyboard has.
    EXPECT_EQ(keyPlaceOfXkbName("AD03"), -1);
    EXPECT_EQ(keyPlaceOfXkbName("AD2\0"), -1);
    Keymap all;
    for (int code = 0; code < 256; ++code) all.press(code);
    const int unknown[keyPlaceCount] = {-1, 256, 25, -7, 1000};
    EXPECT_EQ(keyPlacesInKeymap(all.bits, unknown), 1u << 2);
}

// What the key at each movement place gives under a layout: the character freeglut hands over (0:
// none, as for Cyrillic letters in the C locale), and the place's codes, which no layout changes.
struct Layout {
    const char* name;
    unsigned char characters[keyPlaceCount];  // at the places of W, A, S, D, X
};

TEST(KeyPlaces, TheKeyAtAMovementPlaceMovesUnderEveryLayout)
{
    const Layout layouts[] = {
        {"us", {'w', 'a', 's', 'd', 'x'}},
        {"de", {'w', 'a', 's', 'd', 'x'}},
        {"fr (Z Q S D)", {'z', 'q', 's', 'd', 'x'}},
        {"ru", {0, 0, 0, 0, 0}},
        {"fr bepo", {0xE9, 'a', 'u', 'i', 'y'}},
        {"dvorak", {',', 'a', 'o', 'e', 'q'}},
        // The key at D's place gives s: it turns by its place and swims back by its letter.
        {"colemak", {'w', 'a', 'r', 's', 'x'}},
    };
    const int evdevCodes[keyPlaceCount] = {25, 38, 39, 40, 53};
    const int scanCodes[keyPlaceCount] = {0x11, 0x1E, 0x1F, 0x20, 0x2D};
    for (const Layout& layout : layouts) {
        for (int place = 0; place < keyPlaceCount; ++place) {
            SCOPED_TRACE(std::string(layout.name) + ", the key at " + movementLetters[place] + "'s place");
            EXPECT_EQ(keyPlaces[place].letter, movementLetters[place]);
            EXPECT_EQ(keyPlaces[place].evdevKeycode, evdevCodes[place]);
            EXPECT_EQ(keyPlaces[place].scanCode, scanCodes[place]);

            clearKeyTable();
            const unsigned char character = layout.characters[place];
            if (character != 0) pressCharacterKey(character, false);
            Keymap keymap;
            keymap.press(evdevCodes[place]);
            holdKeysAtPlaces(keyPlacesInKeymap(keymap.bits, evdevCodes));
            for (const char* letter = movementLetters; *letter != '\0'; ++letter) {
                const bool expected = *letter == movementLetters[place] || *letter == character;
                EXPECT_EQ(keyHeld(static_cast<unsigned char>(*letter)), expected) << *letter;
            }

            // Let go: the character's release and the place up again.
            if (character != 0) releaseCharacterKey(character, false);
            holdKeysAtPlaces(keyPlacesInKeymap(Keymap{}.bits, evdevCodes));
            for (const char* letter = movementLetters; *letter != '\0'; ++letter)
                EXPECT_FALSE(keyHeld(static_cast<unsigned char>(*letter))) << *letter;
        }
    }
    clearKeyTable();
}

TEST(KeyPlaces, APlaceHeldEndsWithTheFocusAndLeavesTheTogglesAlone)
{
    clearKeyTable();
    toggleSpecialKey(100);  // the Left arrow's lasting right turn
    holdKeysAtPlaces((1u << 0) | (1u << 3));
    EXPECT_TRUE(keyHeld('w'));
    EXPECT_TRUE(keyHeld('d'));
    releaseHeldKeys();
    EXPECT_FALSE(keyHeld('w'));
    EXPECT_TRUE(keyHeld('d'));  // the toggle's, not the place's
    EXPECT_EQ(KeyTable['w'], 0);
    // A place held writes no entry: the entries other than the letters' stay as the keys left them.
    holdKeysAtPlaces(1u << 4);
    unsigned char untouched[keyTableSize] = {};
    untouched['d'] = 1;
    EXPECT_EQ(std::memcmp(KeyTable, untouched, sizeof KeyTable), 0);
    clearKeyTable();
    EXPECT_FALSE(keyHeld('x'));
}

TEST(KeyPlaces, ALetterTheSystemReportsUpIsLetGoAndOnesItCannotTellStayHeld)
{
    clearKeyTable();
    pressCharacterKey('A', false);  // Caps Lock: the same entry as 'a'
    pressCharacterKey('w', false);
    pressCharacterKey('x', false);
    pressCharacterKey('2', false);
    toggleSpecialKey(100);  // the Left arrow's lasting right turn, on 'd'
    // The system: A's key is up (its release went elsewhere), W's down, X's unknown.
    releaseLettersReportedUp([](unsigned char letter) { return letter == 'w' ? 1 : letter == 'x' ? -1 : 0; });
    EXPECT_FALSE(keyHeld('a'));
    EXPECT_TRUE(keyHeld('w'));
    EXPECT_TRUE(keyHeld('x'));
    EXPECT_EQ(KeyTable['2'], 1);  // only letters are asked about
    EXPECT_TRUE(keyHeld('d'));    // a toggle is no press
    clearKeyTable();
}
}  // namespace
