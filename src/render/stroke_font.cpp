// The overlay's vector font: the glyph strokes, text widths and the triangles of thickened strokes.
#include "render/stroke_font.h"

#include <cmath>
#include <cstdlib>

namespace {
// Turns text into a flat list of triangle coordinates, from glyphs stored as short strings of
// polylines. The strings are parsed once, at the first lookup, into a table that measuring and
// drawing share, so both advance by the same widths and gap. Drawing moves a pen along the text,
// puts an octagon on each stroke point and a bar between neighbouring points, and appends six
// floats per triangle to the caller's vector. Glyphs live on a grid with y up and the baseline at
// 0; the flip to the overlay's rows happens only while drawing.
constexpr char firstGlyph = ' ';
constexpr char lastGlyph = '~';
// Both ends count: 126 - 32 + 1 = 95. The table needs exactly that many rows in code order,
// because a glyph is found by subtracting firstGlyph from its character; a row out of place would
// shift the letters after it.
constexpr int glyphCount = lastGlyph - firstGlyph + 1;

// The width is set by hand, not derived from the points, and excludes the gap to the next glyph.
// It may be 0, as for '.', and points may go below the baseline, as in 'g'.
struct GlyphSource {
    float width;
    const char* strokes;  // "x,y x,y ...", polylines separated by ';'
};

// Printable ASCII in code order. Rounds are octagons on the grid; the eye reads them as curves at
// the sizes the overlay uses.
const GlyphSource glyphSources[glyphCount] = {
    {2.0f, ""},                                                                   // space
    {0.0f, "0,6 0,2;0,0"},                                                        // !
    {1.5f, "0,6 0,4.5;1.5,6 1.5,4.5"},                                            // "
    {4.0f, "1,0 1,6;3,0 3,6;0,2 4,2;0,4 4,4"},                                    // #
    {4.0f, "4,5 1,5 0,4 1,3 3,3 4,2 3,1 0,1;2,6 2,0"},                            // $
    {4.0f, "0,0 4,6;0.5,5.5;3.5,0.5"},                                            // %
    {4.0f, "4,0 1,4 1,5 2,6 3,5 3,4 0,2 0,1 1,0 2,0 4,2"},                        // &
    {0.0f, "0,6 0,4.5"},                                                          // '
    {2.0f, "2,6 0.5,4.5 0.5,1.5 2,0"},                                            // (
    {2.0f, "0,6 1.5,4.5 1.5,1.5 0,0"},                                            // )
    {4.0f, "2,5 2,1;0.5,4 3.5,2;0.5,2 3.5,4"},                                    // *
    {4.0f, "2,1 2,5;0,3 4,3"},                                                    // +
    {1.0f, "1,0.5 1,0 0,-1"},                                                     // ,
    {3.0f, "0,3 3,3"},                                                            // -
    {0.0f, "0,0"},                                                                // .
    {4.0f, "0,0 4,6"},                                                            // /
    {4.0f, "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0;1,1.5 3,4.5"},                    // 0
    {2.0f, "0,5 1,6 1,0;0,0 2,0"},                                                // 1
    {4.0f, "0,5 1,6 3,6 4,5 4,4 0,0 4,0"},                                        // 2
    {4.0f, "0,5 1,6 3,6 4,5 4,4 3,3 4,2 4,1 3,0 1,0 0,1;1,3 3,3"},                // 3
    {4.0f, "3,0 3,6 0,2 4,2"},                                                    // 4
    {4.0f, "4,6 0,6 0,3 3,3 4,2 4,1 3,0 0,0"},                                    // 5
    {4.0f, "4,6 1,6 0,5 0,1 1,0 3,0 4,1 4,2 3,3 0,3"},                            // 6
    {4.0f, "0,6 4,6 1,0"},                                                        // 7
    {4.0f, "1,3 0,4 0,5 1,6 3,6 4,5 4,4 3,3 1,3 0,2 0,1 1,0 3,0 4,1 4,2 3,3"},    // 8
    {4.0f, "4,3 1,3 0,4 0,5 1,6 3,6 4,5 4,1 3,0 0,0"},                            // 9
    {0.0f, "0,0;0,3"},                                                            // :
    {1.0f, "1,3;1,0.5 1,0 0,-1"},                                                 // ;
    {3.0f, "3,5 0,3 3,1"},                                                        // <
    {4.0f, "0,2 4,2;0,4 4,4"},                                                    // =
    {3.0f, "0,5 3,3 0,1"},                                                        // >
    {4.0f, "0,5 1,6 3,6 4,5 4,4 2,2.5 2,1.5;2,0"},                                // ?
    {4.0f, "3,2 3,4 1.5,4 1,3.5 1,2.5 1.5,2 3,2 4,2.5 4,5 3,6 1,6 0,5 0,1 1,0 4,0"},  // @
    {4.0f, "0,0 0,4 2,6 4,4 4,0;0,2 4,2"},                                        // A
    {4.0f, "0,0 0,6 3,6 4,5 4,4 3,3 0,3;3,3 4,2 4,1 3,0 0,0"},                    // B
    {4.0f, "4,6 1,6 0,5 0,1 1,0 4,0"},                                            // C
    {4.0f, "0,0 0,6 3,6 4,5 4,1 3,0 0,0"},                                        // D
    {4.0f, "4,6 0,6 0,0 4,0;0,3 3,3"},                                            // E
    {4.0f, "4,6 0,6 0,0;0,3 3,3"},                                                // F
    {4.0f, "4,5 3,6 1,6 0,5 0,1 1,0 3,0 4,1 4,3 2,3"},                            // G
    {4.0f, "0,0 0,6;4,0 4,6;0,3 4,3"},                                            // H
    {2.0f, "0,6 2,6;1,6 1,0;0,0 2,0"},                                            // I
    {4.0f, "4,6 4,1 3,0 1,0 0,1"},                                                // J
    {4.0f, "0,0 0,6;4,6 1,3 4,0;0,3 1,3"},                                        // K
    {4.0f, "0,6 0,0 4,0"},                                                        // L
    {5.0f, "0,0 0,6 2.5,3 5,6 5,0"},                                              // M
    {4.0f, "0,0 0,6 4,0 4,6"},                                                    // N
    {4.0f, "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0"},                                // O
    {4.0f, "0,0 0,6 3,6 4,5 4,4 3,3 0,3"},                                        // P
    {4.0f, "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0;2.5,1.5 4,-0.5"},                 // Q
    {4.0f, "0,0 0,6 3,6 4,5 4,4 3,3 0,3;2,3 4,0"},                                // R
    {4.0f, "4,5 3,6 1,6 0,5 0,4 1,3 3,3 4,2 4,1 3,0 1,0 0,1"},                    // S
    {4.0f, "0,6 4,6;2,6 2,0"},                                                    // T
    {4.0f, "0,6 0,1 1,0 3,0 4,1 4,6"},                                            // U
    {4.0f, "0,6 2,0 4,6"},                                                        // V
    {5.0f, "0,6 1.25,0 2.5,4 3.75,0 5,6"},                                        // W
    {4.0f, "0,6 4,0;0,0 4,6"},                                                    // X
    {4.0f, "0,6 2,3 4,6;2,3 2,0"},                                                // Y
    {4.0f, "0,6 4,6 0,0 4,0"},                                                    // Z
    {2.0f, "2,6.5 0,6.5 0,-1 2,-1"},                                              // [
    {4.0f, "0,6 4,0"},                                                            // backslash
    {2.0f, "0,6.5 2,6.5 2,-1 0,-1"},                                              // ]
    {4.0f, "0,4 2,6 4,4"},                                                        // ^
    {4.0f, "0,-1.5 4,-1.5"},                                                      // _
    {1.0f, "0,6 1,5"},                                                            // `
    {4.0f, "1,4 3,4 4,3 4,0;4,2 1,2 0,1 1,0 4,0"},                                // a
    {4.0f, "0,6 0,0 3,0 4,1 4,3 3,4 0,4"},                                        // b
    {4.0f, "4,4 1,4 0,3 0,1 1,0 4,0"},                                            // c
    {4.0f, "4,6 4,0 1,0 0,1 0,3 1,4 4,4"},                                        // d
    {4.0f, "0,2 4,2 4,3 3,4 1,4 0,3 0,1 1,0 4,0"},                                // e
    {3.0f, "3,6 2,6 1,5 1,0;0,4 3,4"},                                            // f
    {4.0f, "4,4 4,-1 3,-2 0,-2;4,4 1,4 0,3 0,1 1,0 4,0"},                         // g
    {4.0f, "0,6 0,0;0,4 3,4 4,3 4,0"},                                            // h
    {0.0f, "0,0 0,4;0,5.6"},                                                      // i
    {2.0f, "2,4 2,-1 1,-2 0,-2;2,5.6"},                                           // j
    {3.5f, "0,0 0,6;3.5,4 1,2 0,2;1,2 3.5,0"},                                    // k
    {1.0f, "0,6 0,1 1,0"},                                                        // l
    {5.0f, "0,0 0,4;0,3.5 0.5,4 2,4 2.5,3.5 2.5,0;2.5,3.5 3,4 4.5,4 5,3.5 5,0"},  // m
    {4.0f, "0,0 0,4;0,3 1,4 3,4 4,3 4,0"},                                        // n
    {4.0f, "1,0 3,0 4,1 4,3 3,4 1,4 0,3 0,1 1,0"},                                // o
    {4.0f, "0,-2 0,4 3,4 4,3 4,1 3,0 0,0"},                                       // p
    {4.0f, "4,-2 4,4 1,4 0,3 0,1 1,0 4,0"},                                       // q
    {3.0f, "0,0 0,4;0,3 1,4 3,4"},                                                // r
    {4.0f, "4,4 1,4 0,3 1,2 3,2 4,1 3,0 0,0"},                                    // s
    {3.0f, "1,6 1,1 2,0 3,0;0,4 3,4"},                                            // t
    {4.0f, "0,4 0,1 1,0 3,0 4,1;4,4 4,0"},                                        // u
    {4.0f, "0,4 2,0 4,4"},                                                        // v
    {5.0f, "0,4 1.25,0 2.5,3 3.75,0 5,4"},                                        // w
    {4.0f, "0,4 4,0;0,0 4,4"},                                                    // x
    {4.0f, "0,4 0,1 1,0 4,0;4,4 4,-1 3,-2 0,-2"},                                 // y
    {4.0f, "0,4 4,4 0,0 4,0"},                                                    // z
    {3.0f, "3,6.5 2,6.5 1.5,6 1.5,3.5 0,2.75 1.5,2 1.5,-0.5 2,-1 3,-1"},          // {
    {0.0f, "0,6.5 0,-1.5"},                                                       // |
    {3.0f, "0,6.5 1,6.5 1.5,6 1.5,3.5 3,2.75 1.5,2 1.5,-0.5 1,-1 0,-1"},          // }
    {4.0f, "0,3 1,4 3,3 4,4"},                                                    // ~
};

// Gathers points into one stroke until a ';' or the end of the string closes it. For example "0,6
// 0,2;0,0" gives a stroke of two points and then a stroke of one, which is drawn as a dot. The
// text is not validated, so each point must be exactly a number, a comma and a number.
Glyph parseGlyph(const GlyphSource& source)
{
    Glyph glyph;
    glyph.width = source.width;
    const char* p = source.strokes;
    std::vector<FontPoint> stroke;
    while (*p != '\0') {
        if (*p == ';') {
            // Stored as a copy, so the same vector can be cleared and refilled for the next
            // polyline.
            glyph.strokes.push_back(stroke);
            stroke.clear();
            ++p;
            continue;
        }
        if (*p == ' ') {
            ++p;
            continue;
        }
        // strtof moves end to the first character it did not use, here the comma. This needs a
        // numeric locale whose decimal point is '.', since the comma separates x from y.
        char* end = nullptr;
        const float x = std::strtof(p, &end);
        // The start, end + 1, is worked out before the call overwrites end, so one variable can
        // serve as both input and output.
        const float y = std::strtof(end + 1, &end);  // past the comma
        stroke.push_back({x, y});
        p = end;
    }
    // The last polyline has no ';' behind it and is stored here; the test avoids adding a stroke
    // without points.
    if (!stroke.empty()) glyph.strokes.push_back(stroke);
    return glyph;
}

// The parsed table, indexed by character code minus firstGlyph. It is never changed after it is
// built, so references into it stay valid while the program runs.
const std::vector<Glyph>& glyphs()
{
    // A local static is built on the first call and only once, so text can be measured or drawn
    // without a separate set-up call.
    static const std::vector<Glyph> parsed = [] {
        std::vector<Glyph> all;
        for (const GlyphSource& source : glyphSources) all.push_back(parseGlyph(source));
        return all;
    }();
    return parsed;
}

// An octagon standing on its flat sides, wide enough that its edges clear a circle of the given
// radius: a joint or an end is then as thick as the stroke in every direction.
void appendOctagon(std::vector<float>& triangles, float cx, float cy, float radius)
{
    const float pi = 3.14159265f;
    // The middle of an octagon's side lies cos(pi / 8) times as far from the centre as a corner
    // does. Dividing by it puts the sides, not the corners, at the radius: for radius 1 the
    // corners lie about 1.082 out.
    const float corner = radius / std::cos(pi / 8.0f);
    float xs[8], ys[8];
    for (int i = 0; i < 8; ++i) {
        // Corners at 22.5, 67.5, 112.5 degrees and so on; the half step at the start is what makes
        // the sides face straight along the axes.
        const float angle = pi / 8.0f + static_cast<float>(i) * pi / 4.0f;
        xs[i] = cx + corner * std::cos(angle);
        ys[i] = cy + corner * std::sin(angle);
    }
    // A fan around corner 0: (0, 1, 2) to (0, 6, 7), six triangles or 36 floats.
    for (int i = 1; i < 7; ++i) triangles.insert(triangles.end(), {xs[0], ys[0], xs[i], ys[i], xs[i + 1], ys[i + 1]});
}

// A rectangle 2 * halfWidth thick from one point to the other, cut off square at both ends; the
// octagons on those points fill the corners where bars meet. Its triangles wind the opposite way
// to the octagon's, so face culling must be off when the result is drawn, or one of the two kinds
// disappears.
void appendBar(std::vector<float>& triangles, float x0, float y0, float x1, float y1, float halfWidth)
{
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Coinciding points have no direction and would divide by zero; the octagon there already
    // covers the spot.
    if (length == 0.0f) return;
    // The direction turned by a quarter and scaled to halfWidth. From (0, 0) to (10, 0) with
    // halfWidth 1 it is (0, 1), so the long sides run at y = 1 and y = -1.
    const float nx = -dy / length * halfWidth;
    const float ny = dx / length * halfWidth;
    // Two triangles sharing the diagonal from the start's + side to the end's - side.
    triangles.insert(triangles.end(), {x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny,  //
                                       x0 + nx, y0 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny});
}
}  // namespace

// Never fails: a character outside the table gets the glyph of '?', line breaks and tabs included.
const Glyph& glyphOf(char c)
{
    // Where char is signed, bytes above 127 are negative and fail the first test; where it is
    // unsigned they fail the second. A UTF-8 character of several bytes therefore shows one '?'
    // per byte.
    const bool printable = c >= firstGlyph && c <= lastGlyph;
    // 'A' is 65 - 32 = 33. The range test comes first, so the difference is never negative when
    // cast.
    return glyphs()[static_cast<std::size_t>((printable ? c : '?') - firstGlyph)];
}

// The width in grid units; multiply by the unit given to appendTextTriangles to get overlay units.
// Stroke thickness is not included, so the drawn text can reach halfWidth further on either side.
float textWidthUnits(const char* text)
{
    float width = 0.0f;
    // The gap is added before each character but the first: n characters have n - 1 gaps, and an
    // empty text is 0 wide. "Hi" is 4 + 0 plus one gap.
    for (const char* c = text; *c != '\0'; ++c) width += glyphOf(*c).width + (c == text ? 0.0f : fontGapUnits);
    return width;
}

// Adds to the vector without clearing it, so several texts can share one list. x is where the
// first glyph's grid x of 0 lands and unit is the size of one grid step. halfWidth is in overlay
// units and does not grow with unit, so larger text needs a larger value to look equally bold.
void appendTextTriangles(std::vector<float>& triangles, const char* text, float x, float baselineY, float unit,
                         float halfWidth)
{
    float pen = x;
    for (const char* c = text; *c != '\0'; ++c) {
        const Glyph& glyph = glyphOf(*c);
        for (const std::vector<FontPoint>& stroke : glyph.strokes) {
            // A stroke of n points makes at most 8n - 2 triangles: six per octagon and two per
            // bar. The '/' with its two points makes 14.
            for (std::size_t i = 0; i < stroke.size(); ++i) {
                // Grid y goes up, the overlay's rows go down.
                const float px = pen + stroke[i].x * unit;
                // With baselineY 100 and unit 2, grid y 6 lands on row 88 and grid y -2 on row
                // 104.
                const float py = baselineY - stroke[i].y * unit;
                // Comes before the test below so that strokes of a single point, such as '.', are
                // drawn at all. Octagons overlap the bars, so blending a translucent colour would
                // show the joints.
                appendOctagon(triangles, px, py, halfWidth);
                // The first point has nothing to join to, and i - 1 would wrap round, as i is
                // unsigned.
                if (i == 0) continue;
                // The earlier point is worked out with the same formula and pen, so the bar ends
                // exactly on the centre of its octagon.
                appendBar(triangles, pen + stroke[i - 1].x * unit, baselineY - stroke[i - 1].y * unit, px, py,
                          halfWidth);
            }
        }
        // The gap is added after the last glyph too, unlike in textWidthUnits; that has no effect,
        // as the pen is not used after the loop.
        pen += (glyph.width + fontGapUnits) * unit;
    }
}
