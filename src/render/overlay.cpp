// The overlay's texts, its text size, where its lines go and the frame-rate counter behind the "-> FPS" line.
#include "render/overlay.h"

#include "core/settings.h"
#include "render/stroke_font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

OverlayState overlayState;

// Light enough to keep well over 4.5 : 1 against the black outline, whatever lies behind it.
const float bubbleLineColour[3] = {0.35f, 0.75f, 1.0f};
const float statusColour[3] = {1.0f, 1.0f, 1.0f};
const float messageColour[3] = {1.0f, 0.95f, 0.6f};
const float outlineColour[3] = {0.0f, 0.0f, 0.0f};
const float dropMissColour[3] = {1.0f, 0.85f, 0.2f};

const char* const pausedByKeyText = "Paused - press P to go on";
const char* const pausedByFocusText = "Paused - click the game to go on";
const char* const newGameQuestion = "Start a new game? Enter or Y: yes, N: no";
const char* const shorterGameHint[shorterGameHintLines] = {"For a shorter game, in the settings:",
                                                           "bubble-colours = 4, new-bubble-colour = on-pyramid"};

const ControlLine controlLines[controlLineCount] = {
    {"mouse", "turn and tilt the view; the fish swims where the view looks (tilt to rise and sink)"},
    {"W / S", "swim forward / back"},
    {"A / D", "turn left / right (the Left arrow toggles a lasting right turn)"},
    {"left click", "take the free bubble when a ring closes on the centre's reticle, or drop the carried one where its "
                   "ghost shows"},
    {"X (hold)", "clear the whole pyramid at once"},
    {"P", "pause and go on (losing the keyboard focus pauses too)"},
    {"Enter or R", "new game (asks first); shorter: bubble-colours = 4, new-bubble-colour = on-pyramid"},
    {"C", "continue the kept game (offered at start, until the first drop)"},
    {"M", "sound off / on (mute)"},
    {"F1", "show or hide these controls"},
    {"F2 / F3", "frame-rate line / wireframe"},
    {"F8", "view-frustum culling of the scenery"},
    {"F9", "transparency off (caustics, particles, mirror, trapdoor)"},
    {"F10 / F11 / F12", "options / full screen or window (Alt+Enter too) / a screenshot"},
    {"pad sticks", "left: swim and turn as W / S and A / D; right: look as the mouse"},
    {"pad buttons", "A: take or drop as a click; Start: pause as P; Back: these controls"},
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
    // Room for a descender above the next line's capitals, both outlined: at small sizes the
    // strokes' and outlines' least widths take more than the share.
    size.linePitch = std::max(1.7f * cap, (fontCapUnits + fontDescentUnits) * size.unit + size.strokeWidth +
                                              2 * size.outlineWidth);
    size.margin = std::max(6.0f, 0.6f * cap);
    return size;
}

OverlayTextSize overlayTextSizeFor(int height)
{
    // The player's text scale goes on top, so it can take the text below the smallest size as well.
    return overlayTextSizeForCap(std::max(smallestCap, capShare * static_cast<float>(height)) *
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
// The lowest message's baseline, as a share of the height: below the middle of the view, where the
// pyramid and the fish are, and above the bottom line.
constexpr float messageBaselineShare = 0.82f;
// The miss cue's baseline as a share of the height, a little below the fish in the middle.
constexpr float dropMissBaselineShare = 0.64f;

struct InkBox {
    float left, top, right, bottom;
};

InkBox inkBoxOf(const OverlayLine& line, const OverlayTextSize& size)
{
    return {line.x - inkReach(size), line.baselineY - inkAbove(size),
            line.x + overlayTextWidth(line.text.c_str(), size), line.baselineY + inkBelow(size)};
}

bool eachLineApartAndInside(const OverlayLayout& layout, int width, int height)
{
    std::vector<InkBox> boxes;
    for (const OverlayLine& line : layout.lines) {
        const InkBox box = inkBoxOf(line, layout.size);
        if (box.left < 0 || box.top < 0 || box.right > static_cast<float>(width) ||
            box.bottom > static_cast<float>(height))
            return false;
        for (const InkBox& other : boxes)
            if (box.left < other.right && other.left < box.right && box.top < other.bottom && other.top < box.bottom)
                return false;
        boxes.push_back(box);
    }
    return true;
}

// Centred lines, each text wrapped to the width, the last one's baseline at `lowest` or, where the
// lines below need the room, above them; `nextFree` is the lowest baseline still free and becomes the
// one above the block.
std::vector<OverlayLine> centredBlock(const std::vector<std::string>& texts, float lowest, float& nextFree,
                                      const float* colour, const OverlayTextSize& size, int width, float usableUnits)
{
    std::vector<std::string> rows;
    for (const std::string& text : texts) {
        const std::vector<std::string> wrapped = wrapText(text, usableUnits);
        rows.insert(rows.end(), wrapped.begin(), wrapped.end());
    }
    std::vector<OverlayLine> lines;
    if (rows.empty()) return lines;
    float baseline = std::min(lowest, nextFree) - size.linePitch * static_cast<float>(rows.size() - 1);
    nextFree = baseline - size.linePitch;
    for (const std::string& row : rows) {
        const float x = (static_cast<float>(width) - textWidthUnits(row.c_str()) * size.unit) / 2;
        lines.push_back({row, x, baseline, colour});
        baseline += size.linePitch;
    }
    return lines;
}

// The lines at one size: the bubble line at the bottom right, the hint beside it at the bottom left
// or, where the row is too narrow, above it; above them the messages, then the miss cue; the status
// column from the top left down.
OverlayLayout placeLines(const OverlayContent& content, const OverlayTextSize& size, int width, int height,
                         bool withHint)
{
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float left = size.margin + inkReach(size);
    const float usableUnits = (w - 2 * left) / size.unit;
    const float bottomBaseline = h - size.margin - inkBelow(size);
    // Anchored for three digits, so the line keeps its place as the count shrinks.
    const float bubbleX = w - size.margin - overlayTextWidth("Bubbles left: 000", size);
    float nextFree = bottomBaseline - size.linePitch;

    std::vector<OverlayLine> hint;
    if (withHint && content.hint) {
        const float gap = fontCapUnits * size.unit;
        if (left + overlayTextWidth(controlsHint, size) + gap <= bubbleX - inkReach(size)) {
            hint.push_back({controlsHint, left, bottomBaseline, statusColour});
        } else {
            const std::vector<std::string> rows = wrapText(controlsHint, usableUnits);
            float baseline = nextFree - size.linePitch * static_cast<float>(rows.size() - 1);
            nextFree = baseline - size.linePitch;
            for (const std::string& row : rows) {
                hint.push_back({row, left, baseline, statusColour});
                baseline += size.linePitch;
            }
        }
    }
    const std::vector<OverlayLine> messages = centredBlock(content.messages, messageBaselineShare * h, nextFree,
                                                           messageColour, size, width, usableUnits);
    const std::vector<OverlayLine> cue =
        content.dropMissCue ? centredBlock({content.missCueText}, dropMissBaselineShare * h, nextFree, dropMissColour, size,
                                           width, usableUnits)
                            : std::vector<OverlayLine>{};

    OverlayLayout layout{size, {{content.bubbleLine, bubbleX, bottomBaseline, bubbleLineColour}}};
    // The column in whole pixel rows, rounded down from the top and up between lines, so a line's
    // descenders stay clear of the capitals below.
    overlayState.overlayLineY = static_cast<int>(size.margin + inkAbove(size));
    for (const std::string& text : content.statusLines) {
        layout.lines.push_back({text, left, static_cast<float>(overlayState.overlayLineY), statusColour});
        overlayState.overlayLineY += static_cast<int>(std::ceil(size.linePitch));
    }
    for (const std::vector<OverlayLine>& block : {hint, cue, messages})
        layout.lines.insert(layout.lines.end(), block.begin(), block.end());
    return layout;
}
}  // namespace

OverlayLayout layOutOverlay(int width, int height, const OverlayContent& content)
{
    // The overlay's own size where everything fits; else smaller steps, and once the text would go
    // below the size of a text scale of 1, the hint is left out before the rest shrinks further.
    const float usualCap = overlayTextSizeFor(height).unit * fontCapUnits;
    const float hintKeptDownTo = std::min(usualCap, std::max(smallestCap, capShare * static_cast<float>(height)));
    bool withHint = content.hint;
    for (float cap = usualCap;;) {
        const OverlayLayout layout = placeLines(content, overlayTextSizeForCap(cap), width, height, withHint);
        if (eachLineApartAndInside(layout, width, height) || cap < 1.0f) return layout;
        if (withHint && cap * 0.97f < hintKeptDownTo)
            withHint = false;
        else
            cap *= 0.97f;
    }
}

namespace {
bool dropMissCueOn = false;
float dropMissCueStart = 0.0f;
const char* dropMissCueText = dropMissText;
}  // namespace

void formatBubblesText(int liveBubbles)
{
    std::snprintf(overlayState.bubblesText, sizeof overlayState.bubblesText, "Bubbles left: %d", liveBubbles);
}

void countFrameForRate(int nowMs)
{
    ++overlayState.fpsFrameCount;
    const int elapsed = nowMs - overlayState.fpsLastTime;
    // The counter is not reset when the line is switched on, so the first value after a long pause
    // spreads the few frames counted since over the whole pause.
    if (elapsed > 1000) {
        std::snprintf(overlayState.fpsText, sizeof overlayState.fpsText, "-> FPS:%4.2f", overlayState.fpsFrameCount * 1000.0 / elapsed);
        overlayState.fpsLastTime = nowMs;
        overlayState.fpsFrameCount = 0;
    }
}

void showDropMissCue(float nowMs) { showMissCue(dropMissText, nowMs); }

void showMissCue(const char* text, float nowMs)
{
    dropMissCueOn = true;
    dropMissCueStart = nowMs;
    dropMissCueText = text;
}

const char* missCueText() { return dropMissCueText; }

void hideDropMissCue() { dropMissCueOn = false; }

bool dropMissCueShown(float nowMs)
{
    return dropMissCueOn && nowMs >= dropMissCueStart && nowMs - dropMissCueStart < dropMissMilliseconds;
}
