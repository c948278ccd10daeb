// The bubble palettes: the colour-blind one keeps every two colours at least 15 apart (CIEDE2000)
// under simulated protanopia, deuteranopia and tritanopia (Machado, Oliveira and Fernandes 2009,
// severity 1) and normal vision, where the original one does not; and choosing the palette in use.
#include "game/bubble.h"
#include "game/carry_bubble.h"
#include "game/game_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {
// A CIELAB colour: l is lightness from 0 to 100, a runs from green to red and b from blue to
// yellow.
struct Lab {
    double l, a, b;
};

using Matrix = double[3][3];

// The simulation matrices for full severity, applied to linear RGB.
const Matrix protanopia = {{0.152286, 1.052583, -0.204868},
                           {0.114503, 0.786281, 0.099216},
                           {-0.003882, -0.048116, 1.051998}};
const Matrix deuteranopia = {{0.367322, 0.860646, -0.227968},
                             {0.280085, 0.672501, 0.047413},
                             {-0.011820, 0.042940, 0.968881}};
const Matrix tritanopia = {{1.255528, -0.076749, -0.178779},
                           {-0.078411, 0.930809, 0.147602},
                           {0.004733, 0.691367, 0.303900}};
// The identity, so that normal vision takes the same path as the simulations. The rows of the
// other three matrices sum to 1 within rounding, so greys pass through them unchanged.
const Matrix normalVision = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};

// Undoes the sRGB encoding, since the vision matrices and the conversion to XYZ work on linear
// light. An encoded 0.5 becomes about 0.214, while 0 and 1 stay as they are.
double linearOf(double encoded)
{
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

// An sRGB colour as seen through the matrix, in CIELAB (D65).
Lab seenAs(const float rgb[4], const Matrix& vision)
{
    double linear[3];
    for (int c = 0; c < 3; ++c) linear[c] = linearOf(rgb[c]);
    double seen[3];
    for (int row = 0; row < 3; ++row) {
        seen[row] = 0.0;
        for (int c = 0; c < 3; ++c) seen[row] += vision[row][c] * linear[c];
        // Saturated colours can leave the displayable range: under protanopia pure green gives a
        // red of 1.052583, cut to 1, and pure blue gives -0.204868, raised to 0.
        seen[row] = std::clamp(seen[row], 0.0, 1.0);
    }
    // Dividing x and z by the D65 white point makes white come out as x = y = z = 1, and so with a
    // and b at 0.
    const double x = (0.4124564 * seen[0] + 0.3575761 * seen[1] + 0.1804375 * seen[2]) / 0.95047;
    const double y = 0.2126729 * seen[0] + 0.7151522 * seen[1] + 0.0721750 * seen[2];
    const double z = (0.0193339 * seen[0] + 0.1191920 * seen[1] + 0.9503041 * seen[2]) / 1.08883;
    // A cube root is too steep near zero, so a straight line replaces it there. The two pieces
    // meet at 216/24389, where both give 6/29.
    const auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

constexpr double pi = 3.14159265358979323846;
double degrees(double radians) { return radians * 180.0 / pi; }
double radians(double degrees) { return degrees * pi / 180.0; }

// CIEDE2000 colour difference (Sharma, Wu and Dalal's formulation), with unit weights.
double ciede2000(const Lab& first, const Lab& second)
{
    const double chromaMean = (std::hypot(first.a, first.b) + std::hypot(second.a, second.b)) / 2.0;
    const double pow7 = std::pow(chromaMean, 7.0);
    // Stretches the a axis for colours near grey: g is close to 0.5 at very low chroma, about
    // 0.146 at a mean chroma of 25, and nears 0 for vivid colours.
    const double g = 0.5 * (1.0 - std::sqrt(pow7 / (pow7 + std::pow(25.0, 7.0))));
    const double a1 = (1.0 + g) * first.a, a2 = (1.0 + g) * second.a;
    const double c1 = std::hypot(a1, first.b), c2 = std::hypot(a2, second.b);
    // Hue in degrees from 0 up to 360. A pure grey has no hue and gets 0, which the mean hue below
    // relies on.
    const auto hue = [](double b, double a) {
        if (a == 0.0 && b == 0.0) return 0.0;
        const double h = degrees(std::atan2(b, a));
        return h < 0.0 ? h + 360.0 : h;
    };
    const double h1 = hue(first.b, a1), h2 = hue(second.b, a2);

    double hueStep = 0.0;
    // Takes the short way round the hue circle: from 350 to 10 the raw step of -340 becomes 20. If
    // either colour is grey, the step stays 0.
    if (c1 * c2 != 0.0) {
        hueStep = h2 - h1;
        if (hueStep > 180.0) hueStep -= 360.0;
        if (hueStep < -180.0) hueStep += 360.0;
    }
    const double lightnessDelta = second.l - first.l;
    const double chromaDelta = c2 - c1;
    const double hueDelta = 2.0 * std::sqrt(c1 * c2) * std::sin(radians(hueStep / 2.0));

    const double lightnessMean = (first.l + second.l) / 2.0;
    const double chromaMeanPrime = (c1 + c2) / 2.0;
    // When one colour is grey its hue is 0, so the plain sum is already the other colour's hue and
    // must not be halved.
    double hueMean = h1 + h2;
    if (c1 * c2 != 0.0) {
        // Hues more than 180 apart are averaged across 0: 340 and 10 give (350 + 360) / 2 = 355,
        // not 175 on the far side.
        if (std::fabs(h1 - h2) <= 180.0)
            hueMean = (h1 + h2) / 2.0;
        else
            hueMean = h1 + h2 < 360.0 ? (h1 + h2 + 360.0) / 2.0 : (h1 + h2 - 360.0) / 2.0;
    }
    const double t = 1.0 - 0.17 * std::cos(radians(hueMean - 30.0)) + 0.24 * std::cos(radians(2.0 * hueMean)) +
                     0.32 * std::cos(radians(3.0 * hueMean + 6.0)) - 0.20 * std::cos(radians(4.0 * hueMean - 63.0));
    // A bell curve around hue 275, in the blues: 30 degrees at its centre and about 11 at 25
    // degrees to either side.
    const double rotation = 30.0 * std::exp(-std::pow((hueMean - 275.0) / 25.0, 2.0));
    const double pow7Prime = std::pow(chromaMeanPrime, 7.0);
    const double rc = 2.0 * std::sqrt(pow7Prime / (pow7Prime + std::pow(25.0, 7.0)));
    // Lightness differences count in full around 50 and less towards the ends: the divisor is 1 at
    // a mean of 50 and about 1.75 at 100.
    const double sl = 1.0 + 0.015 * std::pow(lightnessMean - 50.0, 2.0) /
                                std::sqrt(20.0 + std::pow(lightnessMean - 50.0, 2.0));
    const double sc = 1.0 + 0.045 * chromaMeanPrime;
    const double sh = 1.0 + 0.015 * chromaMeanPrime * t;
    // Zero or negative, as the doubled rotation stays within 60 degrees. In the blues the cross
    // term therefore shrinks the distance when chroma and hue shift with the same sign, and widens
    // it otherwise.
    const double rt = -std::sin(radians(2.0 * rotation)) * rc;
    const double l = lightnessDelta / sl, c = chromaDelta / sc, h = hueDelta / sh;
    return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

struct Closest {
    double distance;
    int first, second;  // colour types
};

// Tries each unordered pair once, which is enough because the distance is symmetric. Types count
// from 1, so entry 0 is left out. On a tie the pair found first stays.
Closest closestPair(const BubblePaletteColours& palette, const Matrix& vision)
{
    Closest closest{1e9, 0, 0};
    for (int first = 1; first <= bubbleColourCount; ++first)
        for (int second = first + 1; second <= bubbleColourCount; ++second) {
            const double distance =
                ciede2000(seenAs(palette.diffuse[first], vision), seenAs(palette.diffuse[second], vision));
            if (distance < closest.distance) closest = {distance, first, second};
        }
    return closest;
}

struct Vision {
    const char* name;
    // A reference, not a copy, so that a test can recognise normal vision by the matrix's address.
    const Matrix& matrix;
};
const Vision visions[] = {
    {"normal vision", normalVision},
    {"protanopia", protanopia},
    {"deuteranopia", deuteranopia},
    {"tritanopia", tritanopia},
};
}  // namespace

TEST(BubblePalette, TheDistanceAgreesWithThePublishedPairs)
{
    struct Pair {
        Lab first, second;
        double distance;
    };
    // From Sharma, Wu and Dalal's test data, among them the pairs that cross a hue of 0 and 180 degrees.
    const Pair pairs[] = {
        {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
        {{50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}, 2.3669},
        {{50.0, 2.49, -0.001}, {50.0, -2.49, 0.0011}, 7.2195},
        {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
        {{50.0, 2.5, 0.0}, {50.0, 3.1736, 0.5854}, 1.0},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{22.7233, 20.0904, -46.694}, {23.0331, 14.973, -42.5619}, 2.0373},
        {{90.8027, -2.0831, 1.441}, {91.1528, -1.6435, 0.0447}, 1.4441},
    };
    // The tolerance is half a unit in the fourth decimal, the precision of the listed distances.
    // The third pair has hues of about 359.985 and 179.983, just over 180 apart, so it exercises
    // the wrapping of the hue step.
    for (const Pair& pair : pairs) {
        EXPECT_NEAR(ciede2000(pair.first, pair.second), pair.distance, 5e-5);
        // Swapping the colours flips the sign of the chroma and hue differences together, so their
        // product and the distance must not change.
        EXPECT_NEAR(ciede2000(pair.second, pair.first), pair.distance, 5e-5);
    }
    // sRGB white and black lie at the ends of lightness.
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const Lab whiteLab = seenAs(white, normalVision);
    EXPECT_NEAR(whiteLab.l, 100.0, 1e-3);
    EXPECT_NEAR(whiteLab.a, 0.0, 1e-3);
    EXPECT_NEAR(whiteLab.b, 0.0, 1e-3);
}

TEST(BubblePalette, ColourBlindColoursStayApartUnderEverySimulation)
{
    for (const Vision& vision : visions) {
        const Closest closest = closestPair(colourBlindBubbleColours, vision.matrix);
        EXPECT_GE(closest.distance, 15.0) << vision.name << ": colours " << closest.first << " and "
                                          << closest.second;
    }
    // The same measure finds the original colours too close for a colour-blind player.
    for (const Vision& vision : visions) {
        // Shows that the limit of 15 tells the palettes apart: the original one passes for normal
        // vision and falls below it in each simulation.
        const Closest closest = closestPair(originalBubbleColours, vision.matrix);
        if (&vision.matrix == &normalVision)
            EXPECT_GE(closest.distance, 15.0);
        else
            EXPECT_LT(closest.distance, 15.0) << vision.name;
    }
}

TEST(BubblePalette, BothPalettesAreOpaqueAndGlowAsTheOriginalDoes)
{
    for (const BubblePaletteColours* palette : {&originalBubbleColours, &colourBlindBubbleColours})
        for (int type = 1; type <= bubbleColourCount; ++type) {
            EXPECT_EQ(palette->diffuse[type][3], 1.0f);
            EXPECT_EQ(palette->ambient[type][3], 1.0f);
            // Ambient is 4/3 of diffuse and is not cut at 1, so a full channel holds about 1.333.
            for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(palette->ambient[type][c], palette->diffuse[type][c] * 4.0f / 3.0f);
        }
    // The original colours exactly: red, green, blue, magenta, yellow, cyan.
    const float original[bubbleColourCount + 1][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                                       {1, 0, 1}, {1, 1, 0}, {0, 1, 1}};
    // Starts at 0, unlike the loop above, so the entry before the first colour is held to black as
    // well.
    for (int type = 0; type <= bubbleColourCount; ++type)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(originalBubbleColours.diffuse[type][c], original[type][c]);
            EXPECT_EQ(originalBubbleColours.ambient[type][c], original[type][c] == 1 ? 4.0f / 3.0f : 0.0f);
        }
}

TEST(BubblePalette, ThePaletteInUseColoursTheFreeBubble)
{
    // Has to come before the loop, which switches palettes, and holds only if no earlier test in
    // the same process left another one in use.
    EXPECT_EQ(bubbleDiffuse, originalBubbleColours.diffuse) << "the original palette is the default";
    // setBubbleColour writes to the shared game state, so the free bubble is copied here and put
    // back at the end for other tests.
    const CarryBubble saved = game.carryBubble;
    // The original palette comes last, so the default is in use again when the test ends.
    for (BubblePalette palette : {BubblePalette::colourBlind, BubblePalette::original}) {
        useBubblePalette(palette);
        const BubblePaletteColours& expected =
            palette == BubblePalette::colourBlind ? colourBlindBubbleColours : originalBubbleColours;
        for (int type = 1; type <= bubbleColourCount; ++type) {
            // The colour is set anew after each palette switch, and all four components, alpha
            // included, must then match the chosen table exactly.
            setBubbleColour(type);
            EXPECT_TRUE(std::equal(game.carryBubble.diffuse, game.carryBubble.diffuse + 4, expected.diffuse[type])) << type;
            EXPECT_TRUE(std::equal(game.carryBubble.ambient, game.carryBubble.ambient + 4, expected.ambient[type])) << type;
        }
    }
    game.carryBubble = saved;
}
