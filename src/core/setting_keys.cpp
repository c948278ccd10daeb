// The table of settings chosen by name, with the readers and writers of their values.
#include "core/setting_keys.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// Turns settings into text and back and steps them, through a table whose entries each carry a
// reader, a writer and a stepper. Float and yes-or-no members share templates bound to the member,
// while choices, sizes and whole numbers have functions of their own. Readers touch the setting
// only once the whole text has passed, so a refused value leaves it as it was. findSettingKey
// leads from a name to its entry, and resetSetting passes a default through that entry's show and
// read.
constexpr int smallestWindowSide = 160;
constexpr int largestWindowSide = 16384;

// Folds only A to Z, by range, so the locale has no say. The length never changes, which lets
// readWindowSize use a position found in the folded text on the original.
std::string lowerCase(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Plain decimals only ("2", "0.75", ".5"), read digit by digit so the C library's locale cannot turn
// the decimal point into a comma; no sign, exponent, "inf" or "nan". Any number of digits: digits far
// past the point add nothing a float holds, and a long whole part grows past every range.
bool readNumber(const std::string& text, float smallest, float largest, float& value)
{
    double number = 0.0;
    double scale = 1.0;
    bool afterPoint = false;
    bool anyDigit = false;
    for (char c : text) {
        // A second point fails this test and the digit test too, so "1.2.3" is refused below.
        if (c == '.' && !afterPoint) {
            afterPoint = true;
        } else if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (afterPoint) scale /= 10.0;
            // "12.5" runs 1, 12, then 12 + 5 * 0.1 = 12.5; scale shrinks before each decimal is
            // added.
            number = afterPoint ? number + (c - '0') * scale : number * 10.0 + (c - '0');
        } else {
            return false;
        }
    }
    // The slack lets the limits themselves through: 0.1 as a float lies slightly above 0.1 as a
    // double, so a typed "0.1" would otherwise fall below its own minimum. Text without a digit,
    // such as "" or ".", would count as 0 and pass for a range that starts there, hence anyDigit.
    if (!anyDigit || !(number >= smallest - 1e-6 && number <= largest + 1e-6)) return false;
    value = static_cast<float>(number);
    return true;
}

std::string showNumber(float value)
{
    char text[32];
    // %g keeps six significant digits and drops trailing zeros, so 2.0 shows as "2" and 0.75 as
    // "0.75".
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    // %g follows the C library's locale as well.
    for (char* c = text; *c != '\0'; ++c)
        if (*c == ',') *c = '.';
    return text;
}

std::string showSwitch(bool value) { return value ? "yes" : "no"; }

// A number setting within smallestTenths / 10 and largestTenths / 10, and a switch: one pair of
// reader and writer per member.
template <float Settings::*member, int smallestTenths, int largestTenths>
bool readNumberKey(const std::string& text, Settings& settings)
{
    // Floating-point template arguments need C++20, so the limits come as whole tenths: 5 and 40
    // mean 0.5 to 4.
    return readNumber(text, smallestTenths / 10.0f, largestTenths / 10.0f, settings.*member);
}

// With the member as a template argument, each instance is an ordinary function that fits the
// table's function pointer.
template <float Settings::*member>
std::string showNumberKey(const Settings& settings)
{
    return showNumber(settings.*member);
}

// Numbers step in hundredths, so repeated steps do not drift: to the next multiple of the step
// within the range, to the range's end when that is nearer, and from one end round to the other.
template <float Settings::*member, int smallestTenths, int largestTenths, int stepHundredths>
void stepNumberKey(int direction, Settings& settings)
{
    const int smallest = smallestTenths * 10;
    const int largest = largestTenths * 10;
    // Rounded, not cut off: the product can land just under a whole number, and truncating would
    // lose a hundredth.
    const int value = static_cast<int>(std::lround(settings.*member * 100.0f));
    // With limits 10 and 1000 and step 25, up from 110 is (4 + 1) * 25 = 125, and down is 109 / 25
    // * 25 = 100. The 1 taken off first makes a value already on the grid move: 125 goes to 124 /
    // 25 * 25 = 100. Down from 25 gives 0, which max lifts to 10; the next step down wraps to
    // 1000.
    int next = 0;
    if (direction > 0)
        next = value >= largest ? smallest : std::min((value / stepHundredths + 1) * stepHundredths, largest);
    else
        next = value <= smallest ? largest : std::max((value - 1) / stepHundredths * stepHundredths, smallest);
    settings.*member = static_cast<float>(next) / 100.0f;
}

// The direction is ignored, since with two values either way leads to the other.
template <bool Settings::*member>
void stepSwitchKey(int, Settings& settings)
{
    settings.*member = !(settings.*member);
}

template <bool Settings::*member>
bool readSwitchKey(const std::string& text, Settings& settings)
{
    return readSwitch(text, settings.*member);
}

template <bool Settings::*member>
std::string showSwitchKey(const Settings& settings)
{
    return showSwitch(settings.*member);
}

// One of the names, in any case; gives its index.
bool readChoice(const std::string& text, const char* const* names, int count, int& index)
{
    // Only the text is folded, so the names themselves must be in lower case to match. Without a
    // match, index keeps its old value.
    const std::string lower = lowerCase(text);
    for (int i = 0; i < count; ++i)
        if (lower == names[i]) {
            index = i;
            return true;
        }
    return false;
}

// Digits only, at most five of them, from smallest to largest.
bool readWholeNumber(const std::string& text, int smallest, int largest, int& number)
{
    // Five digits reach 99999 at most, so the sum below cannot overflow an int, and the largest
    // window side still fits. Leading zeros count towards the five: "00800" is 800.
    if (text.empty() || text.size() > 5) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < smallest || value > largest) return false;
    number = value;
    return true;
}

bool readSide(const std::string& text, int& side)
{
    return readWholeNumber(text, smallestWindowSide, largestWindowSide, side);
}

// 0 for no cap; below 10 a frame would wait long enough to feel like a stall.
bool readMaxFpsKey(const std::string& text, Settings& settings)
{
    int value = 0;
    // "0" skips the range check and leaves value at 0, the setting for no cap. "00" does not
    // match, so it goes through the range check and is refused.
    if (text != "0" && !readWholeNumber(text, 10, 1000, value)) return false;
    settings.maxFps = value;
    return true;
}

std::string showMaxFpsKey(const Settings& settings) { return std::to_string(settings.maxFps); }

// No cap, then the common display rates; a rate set by hand steps to its neighbours among them.
const int steppedMaxFps[] = {0, 30, 60, 75, 120, 144, 240};

// Takes the first rate above the current one, or the last below it, so the list must stay in
// ascending order. From 100, up gives 120 and down gives 75. Where the search finds nothing it
// wraps: up from 240 or more gives 0, down from 0 gives 240.
void stepMaxFpsKey(int direction, Settings& settings)
{
    const int count = static_cast<int>(sizeof steppedMaxFps / sizeof steppedMaxFps[0]);
    const int now = settings.maxFps;
    if (direction > 0) {
        for (int rate : steppedMaxFps)
            if (rate > now) {
                settings.maxFps = rate;
                return;
            }
        settings.maxFps = steppedMaxFps[0];
    } else {
        for (int i = count - 1; i >= 0; --i)
            if (steppedMaxFps[i] < now) {
                settings.maxFps = steppedMaxFps[i];
                return;
            }
        settings.maxFps = steppedMaxFps[count - 1];
    }
}

// The order matters: the reader and writer below take index 0 as full screen and 1 as windowed.
const char* const windowModeNames[] = {"fullscreen", "windowed"};

bool readWindowModeKey(const std::string& text, Settings& settings)
{
    int index = 0;
    if (!readChoice(text, windowModeNames, 2, index)) return false;
    settings.windowMode = index == 0 ? WindowMode::fullScreen : WindowMode::windowed;
    return true;
}

std::string showWindowModeKey(const Settings& settings)
{
    return windowModeNames[settings.windowMode == WindowMode::fullScreen ? 0 : 1];
}

void stepWindowModeKey(int, Settings& settings)
{
    settings.windowMode = settings.windowMode == WindowMode::fullScreen ? WindowMode::windowed : WindowMode::fullScreen;
}

// Common screen sizes, smallest first; a size set by hand steps to its neighbours among them.
const WindowSize steppedWindowSizes[] = {{640, 480},   {800, 600},   {1024, 768},  {1280, 720},  {1280, 1024},
                                         {1366, 768},  {1600, 900},  {1920, 1080}, {2560, 1440}, {3840, 2160}};

// Width decides and height only breaks ties, so 1280x1024 comes before 1366x768 although it has
// more pixels. The list above must be sorted by this same order, or a step would skip sizes.
bool smallerWindowSize(const WindowSize& a, const WindowSize& b)
{
    return a.width < b.width || (a.width == b.width && a.height < b.height);
}

// Works as the frame-rate steps do, using smallerWindowSize for the order. From 1300x700, up gives
// 1366x768 and down gives 1280x1024; up from 3840x2160 wraps to 640x480.
void stepWindowSizeKey(int direction, Settings& settings)
{
    const int count = static_cast<int>(sizeof steppedWindowSizes / sizeof steppedWindowSizes[0]);
    const WindowSize now = settings.windowSize;
    if (direction > 0) {
        for (const WindowSize& size : steppedWindowSizes)
            if (smallerWindowSize(now, size)) {
                settings.windowSize = size;
                return;
            }
        settings.windowSize = steppedWindowSizes[0];
    } else {
        for (int i = count - 1; i >= 0; --i)
            if (smallerWindowSize(steppedWindowSizes[i], now)) {
                settings.windowSize = steppedWindowSizes[i];
                return;
            }
        settings.windowSize = steppedWindowSizes[count - 1];
    }
}

bool readWindowSizeKey(const std::string& text, Settings& settings)
{
    return readWindowSize(text, settings.windowSize);
}

std::string showWindowSizeKey(const Settings& settings)
{
    return std::to_string(settings.windowSize.width) + "x" + std::to_string(settings.windowSize.height);
}

// "color-blind" too: the spelling should not be what stops a player.
const char* const paletteNames[] = {"original", "colour-blind", "color-blind"};

bool readBubblePaletteKey(const std::string& text, Settings& settings)
{
    int index = 0;
    if (!readChoice(text, paletteNames, 3, index)) return false;
    // Indices 1 and 2 are two spellings of one palette, so everything but 0 means colour-blind.
    settings.bubblePalette = index == 0 ? BubblePalette::original : BubblePalette::colourBlind;
    return true;
}

std::string showBubblePaletteKey(const Settings& settings)
{
    // Whichever spelling was typed, index 1 is the one shown.
    return paletteNames[settings.bubblePalette == BubblePalette::original ? 0 : 1];
}

// Two palettes: either step switches to the other.
void stepBubblePaletteKey(int, Settings& settings)
{
    settings.bubblePalette =
        settings.bubblePalette == BubblePalette::original ? BubblePalette::colourBlind : BubblePalette::original;
}

bool readBubbleColoursKey(const std::string& text, Settings& settings)
{
    // The size is tested first, so text[0] is read only when there is exactly one character; "03"
    // and "" are refused.
    if (text.size() != 1 || text[0] < '3' || text[0] > '6') return false;
    settings.gameRules.bubbleColours = text[0] - '0';
    return true;
}

std::string showBubbleColoursKey(const Settings& settings)
{
    return std::to_string(settings.gameRules.bubbleColours);
}

// The reader and writer below rely on this order: index 0 is any, 1 is onPyramid.
const char* const newBubbleColourNames[] = {"any", "on-pyramid"};

bool readNewBubbleColourKey(const std::string& text, Settings& settings)
{
    int index = 0;
    if (!readChoice(text, newBubbleColourNames, 2, index)) return false;
    settings.gameRules.newBubbleColour = index == 0 ? NewBubbleColour::any : NewBubbleColour::onPyramid;
    return true;
}

std::string showNewBubbleColourKey(const Settings& settings)
{
    return newBubbleColourNames[settings.gameRules.newBubbleColour == NewBubbleColour::any ? 0 : 1];
}

// Three to six colours, wrapping at either end.
void stepBubbleColoursKey(int direction, Settings& settings)
{
    // Taking off 3 maps the colours to 0 to 3, and adding 4 keeps a step down from going negative
    // before the remainder. Down from 3 is (0 - 1 + 4) % 4 + 3 = 6, and up from 6 is (3 + 1 + 4) %
    // 4 + 3 = 3.
    settings.gameRules.bubbleColours = (settings.gameRules.bubbleColours - 3 + direction + 4) % 4 + 3;
}

// Two rules: either step switches to the other.
void stepNewBubbleColourKey(int, Settings& settings)
{
    settings.gameRules.newBubbleColour =
        settings.gameRules.newBubbleColour == NewBubbleColour::any ? NewBubbleColour::onPyramid : NewBubbleColour::any;
}

}  // namespace

// The order here is the order of the options screen's rows and of the keys it lists as changed. A
// number's limits stand three times in its entry, in the hint, the reader and the stepper, and
// must agree. The stepper's last argument is in hundredths: 25 steps by 0.25, and volume's 10 by
// 0.1.
const SettingKey settingKeys[] = {
    {"window", "fullscreen or windowed", "fill the screen, or play in a window", false, readWindowModeKey,
     showWindowModeKey, stepWindowModeKey, SettingTakesEffect::nextStart},
    {"window-size", "WIDTHxHEIGHT, each side from 160 to 16384", "the window's inner size when not full screen",
     false, readWindowSizeKey, showWindowSizeKey, stepWindowSizeKey, SettingTakesEffect::nextStart},
    {"mouse-sensitivity", "a number from 0.1 to 10", "how far mouse look turns for a move of the mouse", false,
     readNumberKey<&Settings::mouseSensitivity, 1, 100>,
     showNumberKey<&Settings::mouseSensitivity>, stepNumberKey<&Settings::mouseSensitivity, 1, 100, 25>,
     SettingTakesEffect::now},
    {"invert-vertical-look", "yes or no", "moving the mouse up tilts the view the other way", true,
     readSwitchKey<&Settings::invertVerticalLook>,
     showSwitchKey<&Settings::invertVerticalLook>, stepSwitchKey<&Settings::invertVerticalLook>,
     SettingTakesEffect::now},
    {"pad-look-sensitivity", "a number from 0.1 to 10", "how fast a gamepad's right stick looks around", false,
     readNumberKey<&Settings::padLookSensitivity, 1, 100>, showNumberKey<&Settings::padLookSensitivity>,
     stepNumberKey<&Settings::padLookSensitivity, 1, 100, 25>, SettingTakesEffect::now},
    {"bubble-palette", "original or colour-blind",
     "colours that colour-blind players tell apart, or the original ones", false,
     readBubblePaletteKey, showBubblePaletteKey, stepBubblePaletteKey, SettingTakesEffect::now},
    {"text-scale", "a number from 0.5 to 4", "the size of the overlay's text", false,
     readNumberKey<&Settings::textScale, 5, 40>, showNumberKey<&Settings::textScale>,
     stepNumberKey<&Settings::textScale, 5, 40, 25>, SettingTakesEffect::now},
    {"multisampling", "yes or no", "smoothed edges; no makes every frame cheaper on a weak machine", true,
     readSwitchKey<&Settings::multisampling>,
     showSwitchKey<&Settings::multisampling>, stepSwitchKey<&Settings::multisampling>,
     SettingTakesEffect::nextStart},
    {"volume", "a number from 0 to 1", "the loudness of every sound", false, readNumberKey<&Settings::volume, 0, 10>,
     showNumberKey<&Settings::volume>, stepNumberKey<&Settings::volume, 0, 10, 10>, SettingTakesEffect::now},
    {"mute", "yes or no", "start without sound; M switches it at any time", true, readSwitchKey<&Settings::muted>,
     showSwitchKey<&Settings::muted>, stepSwitchKey<&Settings::muted>, SettingTakesEffect::now},
    {"bubble-colours", "a whole number from 3 to 6",
     "how many colours a game's bubbles come in; fewer make a shorter game", false,
     readBubbleColoursKey, showBubbleColoursKey, stepBubbleColoursKey, SettingTakesEffect::nextGame},
    {"new-bubble-colour", "any or on-pyramid",
     "on-pyramid: a new free bubble only takes colours the pyramid still holds", false,
     readNewBubbleColourKey, showNewBubbleColourKey, stepNewBubbleColourKey, SettingTakesEffect::nextGame},
    {"vsync", "yes or no", "swap frames with the display's refresh, where the driver can", true,
     readSwitchKey<&Settings::vsync>, showSwitchKey<&Settings::vsync>, stepSwitchKey<&Settings::vsync>,
     SettingTakesEffect::now},
    {"max-fps", "0 or a whole number from 10 to 1000", "frames a second at most; 0 for no limit", false,
     readMaxFpsKey, showMaxFpsKey, stepMaxFpsKey, SettingTakesEffect::now},
    {"keep-game", "yes or no", "keep the game in progress and the bests in the data folder; no keeps neither", true,
     readSwitchKey<&Settings::keepGame>, showSwitchKey<&Settings::keepGame>, stepSwitchKey<&Settings::keepGame>,
     SettingTakesEffect::nextStart},
};
// Taken from the array itself, so a new entry is counted without a change here.
const int settingKeyCount = static_cast<int>(sizeof settingKeys / sizeof settingKeys[0]);

// The match is exact, including case, unlike that of the values. The pointer leads into the static
// table, so it stays valid and the caller must not free it.
const SettingKey* findSettingKey(const std::string& name)
{
    for (int i = 0; i < settingKeyCount; ++i)
        if (name == settingKeys[i].name) return &settingKeys[i];
    return nullptr;
}

// Going through the entry's own show and read copies this one setting from a default-constructed
// Settings, whatever its type, and leaves the others in chosen alone.
void resetSetting(const SettingKey& key, Settings& chosen)
{
    const Settings defaults;
    key.read(key.show(defaults), chosen);
}

bool readSwitch(const std::string& text, bool& value)
{
    // Words stand in pairs, no before yes, so an odd index means true: "on" is 3, "0" is 6. A new
    // pair must keep that order, and the count passed to readChoice must grow with it.
    const char* const names[] = {"no", "yes", "off", "on", "false", "true", "0", "1"};
    int index = 0;
    if (!readChoice(text, names, 8, index)) return false;
    value = index % 2 == 1;
    return true;
}

bool readWindowSize(const std::string& text, WindowSize& size)
{
    // Searching the folded text accepts "1280X720" as well. Only the first x splits; a second one
    // lands in the height, where it is refused as a non-digit.
    const std::string::size_type by = lowerCase(text).find('x');
    if (by == std::string::npos) return false;
    // Both sides are read into a local first, so a good width with a bad height does not leave
    // size half changed.
    WindowSize read{};
    // For "800x" the second substr starts exactly at the end, which is allowed and gives an empty
    // string, and readWholeNumber refuses that.
    if (!readSide(text.substr(0, by), read.width) || !readSide(text.substr(by + 1), read.height)) return false;
    size = read;
    return true;
}
