// The overlay's texts, its text size and the frame-rate counter behind the "-> FPS" line.
#include "render/overlay.h"

#include "core/settings.h"
#include "render/stroke_font.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

char bubblesText[overlayTextSize] = {};
char fpsText[overlayTextSize] = {};
int fpsFrameCount = 0;
int fpsLastTime = 0;
int overlayLineY = 0;
bool showControls = false;
bool askingNewGame = false;

// Light enough to keep well over 4.5 : 1 against the black outline, whatever lies behind it.
const float bubbleLineColour[3] = {0.35f, 0.75f, 1.0f};
const float statusColour[3] = {1.0f, 1.0f, 1.0f};
const float messageColour[3] = {1.0f, 0.95f, 0.6f};
const float outlineColour[3] = {0.0f, 0.0f, 0.0f};

const char* const pausedByKeyText = "Paused - press P to go on";
const char* const pausedByFocusText = "Paused - click the game to go on";
const char* const newGameQuestion = "Start a new game? Enter or Y: yes, N: no";

const ControlLine controlLines[controlLineCount] = {
    {"mouse", "turn (left/right) and tilt (up/down) the view around the fish; mouse up raises the eye at every heading"},
    {"W / S", "swim forward / back"},
    {"A / D", "turn left / right (the Left arrow toggles a lasting right turn)"},
    {"left click",
     "pick up the free bubble when it is close, or drop the carried bubble where its ghost shows on the pyramid below"},
    {"X (hold)", "clear the whole pyramid at once"},
    {"P", "pause and go on: the world stands still, mouse look is off (losing the keyboard focus pauses too, until it returns)"},
    {"Enter or R", "new game (asks first while a game is on)"},
    {"M", "sound off / on (mute)"},
    {"F1", "show or hide these controls"},
    {"F2", "frame-rate line"},
    {"F3", "wireframe"},
    {"F8", "view-frustum culling of the scenery"},
    {"F9", "transparency off (caustics, particles, mirror and trapdoor drawn without blending)"},
    {"Escape", "quit"},
};
const char* const controlsTitle = "Controls (F1 hides them)";
const char* const controlsHint = "Press F1 for the controls";

namespace {
// Capitals at 2.6 % of the height: with the stroke the ink of a line is about 3 %.
constexpr float capShare = 0.026f;
// Below this a tiny window still gets text that can be read.
constexpr float smallestCap = 9.0f;
}  // namespace

OverlayTextSize overlayTextSizeForCap(float cap)
{
    OverlayTextSize size;
    size.unit = cap / fontCapUnits;
    size.strokeWidth = std::max(2.0f, 0.14f * cap);
    size.outlineWidth = std::max(1.5f, 0.1f * cap);
    // Room for a descender above the next line's capitals, both outlined.
    size.linePitch = 1.7f * cap;
    size.margin = std::max(6.0f, 0.6f * cap);
    return size;
}

OverlayTextSize overlayTextSizeFor(int windowHeight)
{
    // The player's text scale goes on top, so it can take the text below the smallest size as well.
    return overlayTextSizeForCap(std::max(smallestCap, capShare * static_cast<float>(windowHeight)) *
                                 settings.textScale);
}

float inkReach(const OverlayTextSize& size) { return size.strokeWidth / 2 + size.outlineWidth; }

float inkAbove(const OverlayTextSize& size) { return fontCapUnits * size.unit + inkReach(size); }

float inkBelow(const OverlayTextSize& size)
{
    return fontDescentUnits * size.unit + inkReach(size);
}

float overlayTextWidth(const char* text, const OverlayTextSize& size)
{
    return textWidthUnits(text) * size.unit + inkReach(size);
}

namespace {
// The controls laid out at one size: inputs in one column, effects wrapped in the next, the block
// in the middle of the window, its height from the title's ink to the last line's.
std::vector<PlacedText> controlsAt(const OverlayTextSize& size, int width, int height, float& blockHeight)
{
    float inputWidth = 0.0f;
    for (const ControlLine& line : controlLines) inputWidth = std::max(inputWidth, textWidthUnits(line.input));
    const float columnGap = 2.0f * fontCapUnits;
    const float usable = (static_cast<float>(width) - 2 * (size.margin + inkReach(size))) / size.unit;
    const float effectWidth = std::max(fontCapUnits, usable - inputWidth - columnGap);
    std::vector<std::vector<std::string>> effects;
    float longestEffect = 0.0f;
    int lineCount = 2;  // the title and the empty line after it
    for (const ControlLine& line : controlLines) {
        effects.push_back(wrapText(line.effect, effectWidth));
        lineCount += static_cast<int>(effects.back().size());
        for (const std::string& effect : effects.back())
            longestEffect = std::max(longestEffect, textWidthUnits(effect.c_str()));
    }
    blockHeight = static_cast<float>(lineCount - 1) * size.linePitch + inkAbove(size) + inkBelow(size);
    const float left = std::max(size.margin + inkReach(size),
                                (static_cast<float>(width) - (inputWidth + columnGap + longestEffect) * size.unit) / 2);
    float baseline = std::max(size.margin, (static_cast<float>(height) - blockHeight) / 2) + inkAbove(size);
    std::vector<PlacedText> placed = {{controlsTitle, left, baseline, true}};
    baseline += 2 * size.linePitch;
    for (int i = 0; i < controlLineCount; ++i) {
        placed.push_back({controlLines[i].input, left, baseline, true});
        for (const std::string& effect : effects[static_cast<std::size_t>(i)]) {
            placed.push_back({effect, left + (inputWidth + columnGap) * size.unit, baseline, false});
            baseline += size.linePitch;
        }
    }
    return placed;
}
}  // namespace

ControlsScreen layOutControls(int width, int height)
{
    // The overlay's own size first; where the table does not fit, smaller text, which wraps less and
    // takes fewer lines, but never below ink of a fortieth of the height; then closer lines, as
    // close as outlined descenders and capitals allow.
    const OverlayTextSize normal = overlayTextSizeFor(height);
    const float smallest = std::min(normal.unit * fontCapUnits, smallestControlsCapShare * static_cast<float>(height));
    ControlsScreen screen;
    float blockHeight = 0.0f;
    for (float cap = normal.unit * fontCapUnits;; cap = std::max(smallest, cap * 0.97f)) {
        screen.size = overlayTextSizeForCap(cap);
        screen.texts = controlsAt(screen.size, width, height, blockHeight);
        if (blockHeight + 2 * screen.size.margin <= static_cast<float>(height) || cap <= smallest) break;
    }
    const float tightest = (fontCapUnits + fontDescentUnits) * screen.size.unit + screen.size.strokeWidth;
    while (blockHeight + 2 * screen.size.margin > static_cast<float>(height) && screen.size.linePitch > tightest) {
        screen.size.linePitch = std::max(tightest, screen.size.linePitch * 0.97f);
        screen.texts = controlsAt(screen.size, width, height, blockHeight);
    }
    return screen;
}

namespace {
bool dropMissCueOn = false;
float dropMissCueStart = 0.0f;
}  // namespace

void formatBubblesText(int liveBubbles)
{
    std::snprintf(bubblesText, sizeof bubblesText, "Bubbles left: %d", liveBubbles);
}

void countFrameForRate(int nowMs)
{
    ++fpsFrameCount;
    const int elapsed = nowMs - fpsLastTime;
    // The counter is not reset when the line is switched on, so the first value after a long pause
    // spreads the few frames counted since over the whole pause.
    if (elapsed > 1000) {
        std::snprintf(fpsText, sizeof fpsText, "-> FPS:%4.2f", fpsFrameCount * 1000.0 / elapsed);
        fpsLastTime = nowMs;
        fpsFrameCount = 0;
    }
}

void showDropMissCue(float nowMs)
{
    dropMissCueOn = true;
    dropMissCueStart = nowMs;
}

void hideDropMissCue() { dropMissCueOn = false; }

bool dropMissCueShown(float nowMs)
{
    return dropMissCueOn && nowMs >= dropMissCueStart && nowMs - dropMissCueStart < dropMissMilliseconds;
}
