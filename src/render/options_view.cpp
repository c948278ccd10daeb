// The options screen's lines: three columns of rows between a title and a footer, sized to fit.
#include "render/options_view.h"

#include "render/stroke_font.h"

#include <algorithm>
#include <string>

// Turns the options model into positioned, coloured text lines for a window of a given size. The
// layout fetches the rows once, measures the columns, shrinks the text until the block fits, and
// then walks one baseline down from title to footer. Column positions are relative to the block's
// left edge, so they depend on the text size but not on the window, and must be measured again
// whenever the size changes.
OptionsView optionsView;

const char* const optionsTitle = "Options";
const char* const optionsFooter[2] = {"Up / Down: choose   Left / Right or Enter: change",
                                      "F10 (pad: Back) closes and saves them; Escape still quits at once"};

const char* takesEffectText(SettingTakesEffect when)
{
    switch (when) {
    case SettingTakesEffect::now: return "at once";
    case SettingTakesEffect::nextGame: return "at the next game";
    case SettingTakesEffect::nextStart: return "at the next start";
    }
    // Reached only by a value outside the enumerators; the empty text still gives the row a third
    // entry.
    return "";
}

namespace {
constexpr const char* selectedMark = "> ";
constexpr float columnGapUnits = 3.0f;  // in capitals' heights

struct Columns {
    float name, value, when, right;  // pen x of each column, and where the widest row's ink ends
};

Columns columnsAt(const OverlayTextSize& size, const std::vector<OptionsRow>& rows)
{
    float nameWidth = 0.0f;
    float valueWidth = 0.0f;
    float whenWidth = 0.0f;
    for (const OptionsRow& row : rows) {
        // Each name is measured with the mark, selected or not, so the columns stay put as the
        // selection moves.
        nameWidth = std::max(nameWidth, overlayTextWidth((std::string(selectedMark) + row.name).c_str(), size));
        valueWidth = std::max(valueWidth, overlayTextWidth(row.value.c_str(), size));
        whenWidth = std::max(whenWidth, overlayTextWidth(takesEffectText(row.takesEffect), size));
    }
    const float gap = columnGapUnits * fontCapUnits * size.unit;
    Columns columns{};
    columns.value = nameWidth + gap;
    columns.when = columns.value + valueWidth + gap;
    columns.right = columns.when + whenWidth;
    // A footer line wider than the rows widens the block, and so also decides the fit and the
    // centring.
    for (const char* line : optionsFooter) columns.right = std::max(columns.right, overlayTextWidth(line, size));
    return columns;
}
}  // namespace

OverlayLayout layOutOptions(int width, int height, const OptionsScreen& screen)
{
    const std::vector<OptionsRow> rows = optionsRows(screen);
    // Title, a blank line, the rows, a blank line, the footer.
    const float lineCount = static_cast<float>(rows.size()) + 5.0f;
    OverlayTextSize size = overlayTextSizeFor(height);
    Columns columns = columnsAt(size, rows);
    // Smaller until the block fits inside the margins, as the controls screen does.
    for (int attempt = 0; attempt < 40; ++attempt) {
        const bool fitsAcross = columns.right + 2 * size.margin <= static_cast<float>(width);
        const bool fitsDown = lineCount * size.linePitch + 2 * size.margin <= static_cast<float>(height);
        if (fitsAcross && fitsDown) break;
        size = overlayTextSizeForCap(fontCapUnits * size.unit * 0.92f);
        columns = columnsAt(size, rows);
    }
    // With a width of 1000 and a block 600 wide, the left edge is at 200.
    const float left = std::max(size.margin, (static_cast<float>(width) - columns.right) / 2);
    float baseline = std::max(size.margin + inkAbove(size),
                              (static_cast<float>(height) - lineCount * size.linePitch) / 2 + inkAbove(size));
    OverlayLayout layout;
    layout.size = size;
    layout.lines.push_back({optionsTitle, left, baseline, messageColour});
    baseline += 2 * size.linePitch;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // An index outside the rows marks none of them.
        const bool selected = static_cast<int>(i) == screen.selected;
        const float* colour = selected ? messageColour : statusColour;
        layout.lines.push_back({std::string(selected ? selectedMark : "") + rows[i].name,
                                left + (selected ? 0.0f : overlayTextWidth(selectedMark, size) - inkReach(size)),
                                baseline, colour});
        layout.lines.push_back({rows[i].value, left + columns.value, baseline, colour});
        layout.lines.push_back({takesEffectText(rows[i].takesEffect), left + columns.when, baseline, colour});
        baseline += size.linePitch;
    }
    // The baseline is already one line past the last row; this step makes the blank line.
    baseline += size.linePitch;
    for (const char* line : optionsFooter) {
        layout.lines.push_back({line, left, baseline, bubbleLineColour});
        baseline += size.linePitch;
    }
    return layout;
}
