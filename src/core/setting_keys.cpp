// The table of settings chosen by name, with the readers and writers of their values.
#include "core/setting_keys.h"

#include <cstdio>

namespace {
constexpr int smallestWindowSide = 160;
constexpr int largestWindowSide = 16384;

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
        if (c == '.' && !afterPoint) {
            afterPoint = true;
        } else if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (afterPoint) scale /= 10.0;
            number = afterPoint ? number + (c - '0') * scale : number * 10.0 + (c - '0');
        } else {
            return false;
        }
    }
    if (!anyDigit || !(number >= smallest - 1e-6 && number <= largest + 1e-6)) return false;
    value = static_cast<float>(number);
    return true;
}

std::string showNumber(float value)
{
    char text[32];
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
    return readNumber(text, smallestTenths / 10.0f, largestTenths / 10.0f, settings.*member);
}

template <float Settings::*member>
std::string showNumberKey(const Settings& settings)
{
    return showNumber(settings.*member);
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
    const std::string lower = lowerCase(text);
    for (int i = 0; i < count; ++i)
        if (lower == names[i]) {
            index = i;
            return true;
        }
    return false;
}

bool readSide(const std::string& text, int& side)
{
    if (text.empty() || text.size() > 5) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < smallestWindowSide || value > largestWindowSide) return false;
    side = value;
    return true;
}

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
    settings.bubblePalette = index == 0 ? BubblePalette::original : BubblePalette::colourBlind;
    return true;
}

std::string showBubblePaletteKey(const Settings& settings)
{
    return paletteNames[settings.bubblePalette == BubblePalette::original ? 0 : 1];
}

}  // namespace

const SettingKey settingKeys[] = {
    {"window", "fullscreen or windowed", "fill the screen, or play in a window", false, readWindowModeKey,
     showWindowModeKey},
    {"window-size", "WIDTHxHEIGHT, each side from 160 to 16384", "the window's inner size when not full screen",
     false, readWindowSizeKey, showWindowSizeKey},
    {"mouse-sensitivity", "a number from 0.1 to 10", "how far mouse look turns for a move of the mouse", false,
     readNumberKey<&Settings::mouseSensitivity, 1, 100>,
     showNumberKey<&Settings::mouseSensitivity>},
    {"invert-vertical-look", "yes or no", "moving the mouse up tilts the view the other way", true,
     readSwitchKey<&Settings::invertVerticalLook>,
     showSwitchKey<&Settings::invertVerticalLook>},
    {"bubble-palette", "original or colour-blind",
     "colours that colour-blind players tell apart, or the original ones", false,
     readBubblePaletteKey, showBubblePaletteKey},
    {"text-scale", "a number from 0.5 to 4", "the size of the overlay's text", false,
     readNumberKey<&Settings::textScale, 5, 40>, showNumberKey<&Settings::textScale>},
    {"multisampling", "yes or no", "smoothed edges; no makes every frame cheaper on a weak machine", true,
     readSwitchKey<&Settings::multisampling>,
     showSwitchKey<&Settings::multisampling>},
    {"volume", "a number from 0 to 1", "the loudness of every sound", false, readNumberKey<&Settings::volume, 0, 10>,
     showNumberKey<&Settings::volume>},
    {"mute", "yes or no", "start without sound; M switches it at any time", true, readSwitchKey<&Settings::muted>,
     showSwitchKey<&Settings::muted>},
};
const int settingKeyCount = static_cast<int>(sizeof settingKeys / sizeof settingKeys[0]);

const SettingKey* findSettingKey(const std::string& name)
{
    for (int i = 0; i < settingKeyCount; ++i)
        if (name == settingKeys[i].name) return &settingKeys[i];
    return nullptr;
}

void resetSetting(const SettingKey& key, Settings& chosen)
{
    const Settings defaults;
    key.read(key.show(defaults), chosen);
}

bool readSwitch(const std::string& text, bool& value)
{
    const char* const names[] = {"no", "yes", "off", "on", "false", "true", "0", "1"};
    int index = 0;
    if (!readChoice(text, names, 8, index)) return false;
    value = index % 2 == 1;
    return true;
}

bool readWindowSize(const std::string& text, WindowSize& size)
{
    const std::string::size_type by = lowerCase(text).find('x');
    if (by == std::string::npos) return false;
    WindowSize read{};
    if (!readSide(text.substr(0, by), read.width) || !readSide(text.substr(by + 1), read.height)) return false;
    size = read;
    return true;
}
