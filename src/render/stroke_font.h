// The overlay's own vector font: each glyph a few strokes on a small grid, drawn as thick lines at
// any size, so text keeps its proportion to the screen.
#pragma once

#include <vector>

// Grid units: the baseline is at 0, capitals and ascenders reach 6, the x-height is 4, descenders
// go down to -2. A glyph's strokes lie between x 0 and its width.
constexpr float fontCapUnits = 6.0f;
constexpr float fontDescentUnits = 2.0f;
// Between the right edge of one glyph's grid and the left edge of the next.
constexpr float fontGapUnits = 1.75f;

struct FontPoint {
    float x, y;
};

struct Glyph {
    float width = 0.0f;
    std::vector<std::vector<FontPoint>> strokes;  // polylines; a single point is a dot
};

// Printable ASCII has its own glyphs; any other character shows as '?'.
const Glyph& glyphOf(char c);
// From the first glyph's left edge to the last one's right edge, in grid units (0 for no text).
float textWidthUnits(const char* text);

// Triangles (x, y per corner) that cover the text's strokes thickened to halfWidth pixels on each
// side. The pen starts at x; baselineY counts pixels down from the top; unit is the size of one
// grid unit in pixels. Joints and ends are octagons wide enough to round the strokes off, so a set
// drawn with a larger halfWidth covers one with a smaller everywhere, by at least the difference.
void appendTextTriangles(std::vector<float>& triangles, const char* text, float x, float baselineY, float unit,
                         float halfWidth);

