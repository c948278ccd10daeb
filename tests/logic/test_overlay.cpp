// The overlay's texts, the bubble line and the frame-rate rule, its text size and its font.
#include "render/overlay.h"

#include "core/settings.h"
#include "render/stroke_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {
TEST(Overlay, BubbleLineShowsTheCount)
{
    // INT_MIN gives the longest number a 32-bit int can print, eleven characters with its sign, so
    // the text buffer must hold it whole. It also shows that a negative count is printed as it is,
    // not raised to zero.
    const struct {
        int live;
        const char* text;
    } cases[] = {{385, "Bubbles left: 385"}, {0, "Bubbles left: 0"}, {INT_MIN, "Bubbles left: -2147483648"}};
    for (const auto& c : cases) {
        formatBubblesText(c.live);
        EXPECT_STREQ(overlayState.bubblesText, c.text);
    }
}

TEST(Overlay, FrameRateUpdatesOnlyAfterMoreThanASecond)
{
    // The first three numbers are the state before the call and its time. The call counts its own
    // frame first. If more than 1000 ms have passed since lastTime, it writes frames * 1000 /
    // elapsed, sets the count to 0 and moves lastTime to now; otherwise only the count changes.
    // With 59 counted and 1001 ms gone, that is 60 * 1000 / 1001 = 59.94.
    struct Case {
        const char* what;
        int lastTime, counted, now;
        const char* text;  // fpsText afterwards, starting empty
        int countAfter, lastTimeAfter;
    };
    const Case cases[] = {
        {"switched on at 100 s: one frame over the whole 100 s", 0, 0, 100000, "-> FPS:0.01", 0, 100000},
        {"switched on within the first second: still empty", 0, 0, 500, "", 1, 0},
        {"exactly 1000 ms is not enough", 0, 0, 1000, "", 1, 0},
        {"60 frames over 1001 ms", 0, 59, 1001, "-> FPS:59.94", 0, 1001},
        {"120 frames over two seconds", 100000, 119, 102000, "-> FPS:60.00", 0, 102000},
    };
    for (const Case& c : cases) {
        // The overlay's state is shared by the tests in this program, so each case sets all three
        // fields. The text has to be emptied too, or the cases that expect no update would see the
        // rate of the case before.
        overlayState.fpsText[0] = '\0';
        overlayState.fpsLastTime = c.lastTime;
        overlayState.fpsFrameCount = c.counted;
        countFrameForRate(c.now);
        EXPECT_STREQ(overlayState.fpsText, c.text) << c.what;
        EXPECT_EQ(overlayState.fpsFrameCount, c.countAfter) << c.what;
        EXPECT_EQ(overlayState.fpsLastTime, c.lastTimeAfter) << c.what;
    }
}

TEST(Overlay, RateAfterTheFirstUpdateCoversOneInterval)
{
    overlayState.fpsText[0] = '\0';
    overlayState.fpsLastTime = 0;
    overlayState.fpsFrameCount = 0;
    countFrameForRate(100000);
    // Then 30 frames, 40 ms apart: the update comes with the first frame past 1000 ms.
    std::string shown;
    // Frame 25 falls exactly 1000 ms after the last update, which is not yet enough, so the old
    // text still stands. Frame 26, at 1040 ms, brings the update, and frames 27 to 30 leave a
    // count of 4.
    for (int frame = 1; frame <= 30; ++frame) {
        countFrameForRate(100000 + 40 * frame);
        if (frame == 25) shown = overlayState.fpsText;
    }
    EXPECT_EQ(shown, "-> FPS:0.01");
    EXPECT_STREQ(overlayState.fpsText, "-> FPS:25.00");  // 26 frames over 1040 ms
    EXPECT_EQ(overlayState.fpsLastTime, 101040);
    EXPECT_EQ(overlayState.fpsFrameCount, 4);
}

TEST(Overlay, TheDropMissCueShowsForAWhileAfterAMissAndEndsWithADrop)
{
    // The cue's start is kept between calls, so it is cleared first in case an earlier test left
    // it running.
    hideDropMissCue();
    EXPECT_FALSE(dropMissCueShown(0.0f));
    showDropMissCue(5000.0f);
    // The cue is shown from its start, that moment included, up to but not including
    // dropMissMilliseconds later. A time before the start, such as 4999, does not show it either.
    const struct {
        float now;
        bool shown;
    } times[] = {{4999.0f, false}, {5000.0f, true}, {5000.0f + dropMissMilliseconds - 1.0f, true},
                 {5000.0f + dropMissMilliseconds, false}, {60000.0f, false}};
    for (const auto& at : times) EXPECT_EQ(dropMissCueShown(at.now), at.shown) << at.now;
    // Another miss starts it again; an accepted drop ends it at once.
    showDropMissCue(7000.0f);
    EXPECT_TRUE(dropMissCueShown(7000.0f + dropMissMilliseconds - 1.0f));
    hideDropMissCue();
    // One millisecond after the start the cue would still have been running, so only the call to
    // hide it can explain the result.
    EXPECT_FALSE(dropMissCueShown(7001.0f));
}
}  // namespace

namespace {
// Capitals with their stroke are the ink of a line like "Bubbles left": at least 2.5 % of the height
// on every screen from 600 to 2160 lines, and lines one pitch apart never run into each other.
TEST(OverlayTextSize, InkIsAFortiethOfTheHeightAtEverySize)
{
    for (int height = 600; height <= 2160; ++height) {
        const OverlayTextSize size = overlayTextSizeFor(height);
        // Font units times unit gives the distance between the stroke centres at a capital's foot
        // and top. Half a stroke of ink lies beyond each, which adds one whole strokeWidth.
        const float ink = fontCapUnits * size.unit + size.strokeWidth;
        EXPECT_GE(ink, 0.025f * static_cast<float>(height)) << height;
        EXPECT_GE(size.outlineWidth, 1.5f) << height;
        EXPECT_GE(size.linePitch, (fontCapUnits + fontDescentUnits) * size.unit + size.strokeWidth +
                                      2.0f * size.outlineWidth) << height;
    }
    // A tiny window still gets capitals of nine pixels.
    EXPECT_FLOAT_EQ(overlayTextSizeFor(100).unit * fontCapUnits, 9.0f);
}

TEST(OverlayTextSize, ThePlayersTextScaleMultipliesEveryMeasure)
{
    // At height 100 the nine-pixel minimum applies, so the scale is shown to multiply that minimum
    // as well: at 0.5 the capitals are 4.5 pixels high. The minimum does not hold the player's
    // choice up.
    for (int height : {100, 720, 2160}) {
        const OverlayTextSize usual = overlayTextSizeFor(height);
        for (float scale : {0.5f, 1.5f, 4.0f}) {
            settings.textScale = scale;
            const OverlayTextSize scaled = overlayTextSizeFor(height);
            // Put back at once, because overlayTextSizeFor reads the global setting and the next
            // height's usual size must be taken at a scale of 1.
            settings.textScale = 1.0f;
            EXPECT_FLOAT_EQ(scaled.unit, usual.unit * scale) << height << " at " << scale;
            // Compares two truths: the pitch grows exactly when the scale is above 1. For 0.5 it
            // must therefore not be larger than usual. Only the direction is checked here and for
            // the margin, not the exact product.
            EXPECT_EQ(scaled.linePitch > usual.linePitch, scale > 1.0f) << height << " at " << scale;
            EXPECT_EQ(scaled.margin > usual.margin, scale > 1.0f) << height << " at " << scale;
        }
    }
}

TEST(StrokeFont, EveryPrintableGlyphStaysOnItsGrid)
{
    // The last character, '~', is 126, so the counter reaches 127 and stops without overflowing
    // even where char is signed.
    for (char c = ' '; c <= '~'; ++c) {
        const Glyph& glyph = glyphOf(c);
        EXPECT_EQ(glyph.strokes.empty(), c == ' ') << c;
        for (const std::vector<FontPoint>& stroke : glyph.strokes) {
            EXPECT_FALSE(stroke.empty()) << c;
            for (const FontPoint& point : stroke) {
                EXPECT_GE(point.x, 0.0f) << c;
                EXPECT_LE(point.x, glyph.width) << c;
                // Glyph points have y pointing up from the baseline at 0, so the tails of letters
                // are negative. Screen coordinates run the other way.
                EXPECT_GE(point.y, -fontDescentUnits) << c;
                EXPECT_LE(point.y, fontCapUnits + 0.5f) << c;
            }
        }
    }
    // Compares addresses, not contents: a character without a glyph gets the very same object as
    // the question mark. The value 200 turns negative where char is signed, so glyphOf has to cope
    // with characters below zero as well.
    EXPECT_EQ(&glyphOf('\t'), &glyphOf('?'));
    EXPECT_EQ(&glyphOf(static_cast<char>(200)), &glyphOf('?'));
}

TEST(StrokeFont, WidthAddsGlyphsAndTheGapsBetweenThem)
{
    EXPECT_EQ(textWidthUnits(""), 0.0f);
    EXPECT_EQ(textWidthUnits("W"), glyphOf('W').width);
    // The gap stands between glyphs only: one for two letters, none for a single letter and none
    // after the last.
    EXPECT_EQ(textWidthUnits("il"), glyphOf('i').width + fontGapUnits + glyphOf('l').width);
    EXPECT_LT(textWidthUnits("Bubbles left: 9"), textWidthUnits("Bubbles left: 99"));
}

// t holds three corners as x, y pairs. Each side value is a cross product whose sign tells on
// which side of an edge the point lies, and the point is inside when all three agree, whichever
// way round the corners run. For corners (0,0), (4,0), (0,4) the point (1,1) gives 4, 8 and 4, so
// it is inside; (5,1) gives -8 for the second edge and 4 for the first, so it is not.
bool insideTriangle(float px, float py, const float* t)
{
    const auto side = [&](int a, int b) {
        return (t[2 * b] - t[2 * a]) * (py - t[2 * a + 1]) - (t[2 * b + 1] - t[2 * a + 1]) * (px - t[2 * a]);
    };
    const float s0 = side(0, 1), s1 = side(1, 2), s2 = side(2, 0);
    const float slack = 1e-3f;
    return (s0 >= -slack && s1 >= -slack && s2 >= -slack) || (s0 <= slack && s1 <= slack && s2 <= slack);
}

// The outline is the same strokes drawn wider: every corner of the fill's triangles, moved out by
// the outline's width in any direction, still lies inside the outline's triangles.
TEST(StrokeFont, OutlineCoversTheFillWithItsWholeWidth)
{
    // The last argument of appendTextTriangles is how far the ink reaches to each side of a
    // stroke's centre, so the outline reaches 1.2 + 1.5 = 2.7 where the fill reaches 1.2.
    const float unit = 3.0f, fill = 1.2f, outline = 1.5f;
    std::vector<float> fills, outlines;
    appendTextTriangles(fills, "Bubbles left: 385", 10.0f, 40.0f, unit, fill);
    appendTextTriangles(outlines, "Bubbles left: 385", 10.0f, 40.0f, unit, fill + outline);
    ASSERT_FALSE(fills.empty());
    ASSERT_EQ(fills.size(), outlines.size());
    // One percent short of the full width, 1.485 instead of 1.5, so that points right on the
    // outline's rim are not decided by rounding.
    const float reach = outline * 0.99f;
    int uncovered = 0;
    for (std::size_t i = 0; i < fills.size(); i += 2) {
        for (int direction = 0; direction < 8; ++direction) {
            const float angle = static_cast<float>(direction) * 3.14159265f / 4.0f;
            const float x = fills[i] + reach * std::cos(angle), y = fills[i + 1] + reach * std::sin(angle);
            bool covered = false;
            // Six floats make one triangle, so t steps from triangle to triangle, and the search
            // ends at the first one that covers the point. Neighbouring triangles may share the
            // work: no single one has to cover a whole stroke.
            for (std::size_t t = 0; t < outlines.size() && !covered; t += 6) covered = insideTriangle(x, y, &outlines[t]);
            uncovered += covered ? 0 : 1;
        }
    }
    EXPECT_EQ(uncovered, 0);
}

TEST(StrokeFont, PenMovesRightAndBaselineRowsGoDown)
{
    std::vector<float> triangles;
    appendTextTriangles(triangles, "T", 100.0f, 50.0f, 2.0f, 0.5f);
    // The limits start inside out, so the first corner replaces all four of them.
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (std::size_t i = 0; i < triangles.size(); i += 2) {
        left = std::min(left, triangles[i]);
        right = std::max(right, triangles[i]);
        top = std::min(top, triangles[i + 1]);
        bottom = std::max(bottom, triangles[i + 1]);
    }
    // T spans 4 units across and stands 6 units up from the baseline, half a stroke more on each side.
    EXPECT_NEAR(left, 99.5f, 0.05f);
    EXPECT_NEAR(right, 108.5f, 0.05f);
    // Screen y grows downwards, so the glyph's height is taken away from the baseline: 50 - 6 * 2
    // - 0.5 = 37.5. The right edge is 100 + 4 * 2 + 0.5 = 108.5.
    EXPECT_NEAR(top, 37.5f, 0.05f);
    EXPECT_NEAR(bottom, 50.5f, 0.05f);
}
}  // namespace

namespace {
// The controls screen shows the README's table, row for row: a key added to one must go into the
// other (controlLines in src/render/overlay.cpp).
TEST(ControlsScreen, ListsTheReadmesTableRowForRow)
{
    std::ifstream readme("README.md");
    ASSERT_TRUE(readme) << "run from the repository root";
    std::vector<std::pair<std::string, std::string>> rows;
    std::string line;
    bool inControls = false;
    while (std::getline(readme, line)) {
        // Each second-level heading sets the flag anew, so the rows stop counting at the next
        // section. Calling rfind with position 0 tests only the start of the line.
        if (line.rfind("## ", 0) == 0) inControls = line == "## Controls";
        // The rule under the table's header is passed over because it does not begin with a bar
        // and a space. Written as "| --- |" it would be taken for a row, and the count below would
        // be wrong.
        if (!inControls || line.rfind("| ", 0) != 0 || line == "| Input | Effect |") continue;
        const std::size_t middle = line.find(" | ");
        ASSERT_NE(middle, std::string::npos) << line;
        // The first cell starts after "| ", and the second loses the three characters of the
        // divider and the closing " |", five in all. For "| W | forward |", 15 characters long,
        // middle is 3, so the cells are "W" and 15 - 3 - 5 = 7 characters, "forward".
        rows.emplace_back(line.substr(2, middle - 2), line.substr(middle + 3, line.size() - middle - 5));
    }
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(controlLineCount));
    for (int i = 0; i < controlLineCount; ++i) {
        EXPECT_EQ(rows[static_cast<std::size_t>(i)].first, controlLines[i].input) << i;
        EXPECT_EQ(rows[static_cast<std::size_t>(i)].second, controlLines[i].effect) << i;
    }
}

TEST(StrokeFont, WrapBreaksAtSpacesWithinTheWidth)
{
    const std::string text = "pick up the free bubble when it is close, or drop the carried bubble";
    // The width is exactly that of the first five words, so the expected first line also proves
    // that a line as wide as the limit still fits.
    const float width = textWidthUnits("pick up the free bubble");
    const std::vector<std::string> lines = wrapText(text, width);
    ASSERT_GT(lines.size(), 1u);
    std::string joined;
    for (const std::string& wrapped : lines) {
        EXPECT_LE(textWidthUnits(wrapped.c_str()), width) << wrapped;
        EXPECT_NE(wrapped.front(), ' ');
        EXPECT_NE(wrapped.back(), ' ');
        // Joining the pieces with single spaces must give the text back, so a break uses up one
        // space and no word is lost, doubled or moved.
        joined += (joined.empty() ? "" : " ") + wrapped;
    }
    EXPECT_EQ(joined, text);
    EXPECT_EQ(lines.front(), "pick up the free bubble");
    // A word wider than the width stands on a line of its own; nothing is lost.
    EXPECT_EQ(wrapText("a transparency b", textWidthUnits("transp")),
              (std::vector<std::string>{"a", "transparency", "b"}));
    // Empty text gives no lines at all, not one empty line, so a caller must not take a first line
    // for granted.
    EXPECT_TRUE(wrapText("", 10.0f).empty());
}
}  // namespace

namespace {
// On every common screen the whole table fits inside the window, its lines apart and readable.
TEST(ControlsScreen, FitsEveryScreenWithInkAtAFortiethOfTheHeight)
{
    const int screens[][2] = {{800, 600}, {640, 480}, {1024, 768}, {1280, 720}, {1280, 1024},
                              {1366, 768}, {1920, 1080}, {2560, 1440}, {3840, 2160}, {1600, 1200}};
    for (const auto& screen : screens) {
        const int width = screen[0], height = screen[1];
        const std::string what = std::to_string(width) + "x" + std::to_string(height);
        const ControlsScreen layout = layOutControls(width, height);
        const OverlayTextSize& size = layout.size;
        EXPECT_GE(fontCapUnits * size.unit + size.strokeWidth, 0.025f * static_cast<float>(height)) << what;
        // x is where the stroke's centre line starts, and the ink reaches further left by this
        // much. The check on the right adds nothing, as it relies on overlayTextWidth to count the
        // ink on that side.
        const float inkSide = inkReach(size);
        int headings = 0;
        // Far above the window, so the first line passes the distance check without a case of its
        // own.
        float lastBaseline = -1e9f;
        std::string effects;
        for (const PlacedText& placed : layout.texts) {
            EXPECT_GE(placed.x - inkSide, 0.0f) << what << ": " << placed.text;
            EXPECT_LE(placed.x + overlayTextWidth(placed.text.c_str(), size), static_cast<float>(width))
                << what << ": " << placed.text;
            EXPECT_GE(placed.baselineY - inkAbove(size), 0.0f) << what << ": " << placed.text;
            EXPECT_LE(placed.baselineY + inkBelow(size), static_cast<float>(height)) << what << ": " << placed.text;
            // Rebuilds the effects from the placed pieces: a heading adds a bar, and the texts
            // after it are joined with spaces, so an effect wrapped over two lines becomes one
            // again. The first text must be a heading, because back() needs a string that is not
            // empty.
            headings += placed.heading ? 1 : 0;
            if (placed.heading) effects += "|";
            if (!placed.heading) effects += (effects.back() == '|' ? "" : " ") + placed.text;
            // A new line is far enough below the last for descenders and capitals, strokes and all.
            if (placed.baselineY != lastBaseline) {
                EXPECT_GE(placed.baselineY - lastBaseline,
                          (fontCapUnits + fontDescentUnits) * size.unit + size.strokeWidth - 0.01f)
                    << what << ": " << placed.text;
            }
            lastBaseline = placed.baselineY;
        }
        // One heading for each control and one more that has no effect text after it. That extra
        // one is why the expected string starts with a bar of its own.
        EXPECT_EQ(headings, controlLineCount + 1) << what;
        std::string expected = "|";
        for (const ControlLine& line : controlLines) expected += std::string("|") + line.effect;
        EXPECT_EQ(effects, expected) << what;
    }
}
}  // namespace

namespace {
struct Box {
    float left, top, right, bottom;
};

// Where a line's ink really goes: its outline's triangles, as the overlay draws them.
Box inkOf(const OverlayLine& line, const OverlayTextSize& size)
{
    std::vector<float> corners;
    appendTextTriangles(corners, line.text.c_str(), line.x, line.baselineY, size.unit, inkReach(size));
    // Starts inside out. A line without any strokes, such as one of spaces only, keeps this box,
    // which lies within every window and overlaps nothing.
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (std::size_t i = 0; i < corners.size(); i += 2) {
        box.left = std::min(box.left, corners[i]);
        box.right = std::max(box.right, corners[i]);
        box.top = std::min(box.top, corners[i + 1]);
        box.bottom = std::max(box.bottom, corners[i + 1]);
    }
    return box;
}

// Every set of lines the overlay can show at once, and some it cannot (the question over the win).
std::vector<OverlayContent> everyContent()
{
    const std::vector<std::string> statusLines = {"Reefward", "-> FPS:9999.99", "-> WireFrame an",
                                                  "-> View Frustum Culling an", "-> Transparenz aus"};
    const std::vector<std::string> win = {"You freed the fish!", "1234 drops in 1234:59",
                                          "Press Enter or R to play again"};
    // Three lengths of the status column, sixteen combinations of the bits and three states of the
    // pause make 144 contents.
    std::vector<OverlayContent> contents;
    for (int status : {0, 2, 5})
        for (int bits = 0; bits < 16; ++bits)
            for (const char* pause : {static_cast<const char*>(nullptr), pausedByKeyText, pausedByFocusText}) {
                OverlayContent content;
                content.bubbleLine = "Bubbles left: 385";
                content.statusLines.assign(statusLines.begin(), statusLines.begin() + status);
                // Each bit switches one part: 1 the hint, 2 the cue, 4 the win, 8 the question. So
                // 13 is 8 + 4 + 1: question, win and hint, without the cue.
                content.hint = (bits & 1) != 0;
                content.dropMissCue = (bits & 2) != 0;
                // The win has to come first, since this assignment replaces the whole list while
                // the question and the pause are added behind it.
                if ((bits & 4) != 0) content.messages = win;
                if ((bits & 8) != 0) content.messages.emplace_back(newGameQuestion);
                if (pause != nullptr) content.messages.emplace_back(pause);
                contents.push_back(content);
            }
    return contents;
}

// On any window the settings allow and at any text scale, no line's ink runs into another's or off
// the window, and every line but the hint is there, whole.
TEST(OverlayLayout, NoLineOverlapsAnotherOrLeavesTheWindow)
{
    const int windows[][2] = {{160, 160}, {160, 2160}, {3840, 160}, {200, 150}, {320, 240}, {400, 1200},
                              {640, 480}, {800, 600}, {1024, 768}, {1280, 720}, {1366, 768}, {1920, 1080},
                              {1080, 1920}, {2560, 1080}, {3840, 2160}, {5120, 400}, {601, 2160}};
    const std::vector<OverlayContent> contents = everyContent();
    // The five scales, 17 windows and 144 contents give 12240 layouts, so whatever is added to any
    // of these lists multiplies the running time.
    for (float scale : {0.5f, 1.0f, 1.7f, 2.5f, 4.0f}) {
        settings.textScale = scale;
        for (const auto& window : windows) {
            const int width = window[0], height = window[1];
            for (const OverlayContent& content : contents) {
                const OverlayLayout layout = layOutOverlay(width, height, content);
                const std::string what = std::to_string(width) + "x" + std::to_string(height) + " at " +
                                         std::to_string(scale) + ", " + std::to_string(layout.lines.size()) + " lines";
                std::vector<Box> boxes;
                std::string shown;
                for (const OverlayLine& line : layout.lines) {
                    // The box is measured from the triangles and not from the layout's own widths,
                    // so an error in those widths cannot hide itself here.
                    const Box box = inkOf(line, layout.size);
                    ASSERT_GE(box.left, 0.0f) << what << ": " << line.text;
                    ASSERT_GE(box.top, 0.0f) << what << ": " << line.text;
                    ASSERT_LE(box.right, static_cast<float>(width)) << what << ": " << line.text;
                    ASSERT_LE(box.bottom, static_cast<float>(height)) << what << ": " << line.text;
                    // Each line is compared with those placed before it, which covers every pair
                    // once. boxes[i] belongs to layout.lines[i], because one box is added per line
                    // in the same order, and the message relies on that.
                    for (std::size_t i = 0; i < boxes.size(); ++i) {
                        const Box& other = boxes[i];
                        const float slack = 1e-3f;
                        // Two boxes overlap only if they do so both across and down, and by more
                        // than the slack, so lines that just touch are allowed.
                        ASSERT_FALSE(box.left < other.right - slack && other.left < box.right - slack &&
                                     box.top < other.bottom - slack && other.top < box.bottom - slack)
                            << what << ": " << line.text << " runs into " << layout.lines[i].text;
                    }
                    boxes.push_back(box);
                    // The space keeps the last word of one line from growing together with the
                    // first word of the next.
                    shown += line.text + " ";
                }
                // Wrapped or not, every word of every line but the hint is shown.
                std::vector<std::string> expected = content.statusLines;
                expected.push_back(content.bubbleLine);
                expected.insert(expected.end(), content.messages.begin(), content.messages.end());
                if (content.dropMissCue) expected.emplace_back(dropMissText);
                // A width of 0 is narrower than any word, so wrapText puts each word on its own
                // line and serves here to split the text. The hint is not in the list, as the
                // layout may leave it out.
                for (const std::string& line : expected)
                    for (const std::string& word : wrapText(line, 0.0f))
                        ASSERT_NE(shown.find(word), std::string::npos) << what << ": " << word;
            }
        }
    }
    settings.textScale = 1.0f;
}

// Where it all fits, the lines stand where they always stood: bubbles at the bottom right, the hint
// at the bottom left, the column at the top left, the cue at 64 % and the last message at 82 % of the
// height, at the overlay's own size; and at 800x600 with a text scale of 4 they still fit, smaller.
TEST(OverlayLayout, LinesKeepTheirPlacesWhereTheyFit)
{
    OverlayContent content;
    content.bubbleLine = "Bubbles left: 385";
    content.statusLines = {"Reefward", "-> WireFrame an"};
    content.hint = true;
    content.dropMissCue = true;
    // Two messages, so that the first shows the stacking: the last one stands at 82 % and the one
    // before it a line pitch higher.
    content.messages = {newGameQuestion, pausedByKeyText};
    for (const auto& window : {std::make_pair(1280, 720), std::make_pair(800, 600), std::make_pair(1920, 1080)}) {
        const int width = window.first, height = window.second;
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        const OverlayTextSize size = overlayTextSizeFor(height);
        const OverlayLayout layout = layOutOverlay(width, height, content);
        EXPECT_EQ(layout.size.unit, size.unit);
        const float left = size.margin + inkReach(size), bottom = h - size.margin - inkBelow(size);
        // Uses the width between stroke centres without the ink's reach, which is the same on both
        // sides and so does not shift the middle. A text 400 pixels wide in a window of 1280
        // starts at 440.
        const auto centred = [&](const char* text) { return (w - textWidthUnits(text) * size.unit) / 2; };
        // Cut down to a whole pixel, and the pitch is rounded up below, so the baselines of the
        // status column fall on whole pixels: 20.7 would become 20.
        const float top = static_cast<float>(static_cast<int>(size.margin + inkAbove(size)));
        // The table also fixes the order of the layout's lines, because they are compared index by
        // index. The bubble line is set from the width of "000" and not of its own digits, so its
        // start stays put while a three-digit count changes.
        const struct {
            const char* text;
            float x, baseline;
        } expected[] = {
            {"Bubbles left: 385", w - size.margin - overlayTextWidth("Bubbles left: 000", size), bottom},
            {"Reefward", left, top},
            {"-> WireFrame an", left, top + std::ceil(size.linePitch)},
            {controlsHint, left, bottom},
            {dropMissText, centred(dropMissText), 0.64f * h},
            {newGameQuestion, centred(newGameQuestion), 0.82f * h - size.linePitch},
            {pausedByKeyText, centred(pausedByKeyText), 0.82f * h},
        };
        ASSERT_EQ(layout.lines.size(), std::size(expected)) << width;
        for (std::size_t i = 0; i < layout.lines.size(); ++i) {
            EXPECT_EQ(layout.lines[i].text, expected[i].text) << width;
            EXPECT_FLOAT_EQ(layout.lines[i].x, expected[i].x) << width << ": " << expected[i].text;
            EXPECT_FLOAT_EQ(layout.lines[i].baselineY, expected[i].baseline) << width << ": " << expected[i].text;
        }
    }
    settings.textScale = 4.0f;
    const OverlayLayout large = layOutOverlay(800, 600, content);
    // Has to happen before the comparisons, which call overlayTextSizeFor again and need the usual
    // size at a scale of 1. The size chosen for the crowded window must lie strictly between that
    // and four times that.
    settings.textScale = 1.0f;
    EXPECT_GT(large.size.unit, overlayTextSizeFor(600).unit);
    EXPECT_LT(large.size.unit, 4.0f * overlayTextSizeFor(600).unit);
}
}  // namespace
