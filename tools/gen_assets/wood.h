// Wood textures in brightness bands: a wooden face picks the band that matches its baked light.
#pragma once

#include <string>

#include "mesh_builder.h"

constexpr int woodBandCount = 4;

// Brightness painted into each band, brightest first.
double woodBandShade(int band);
// The band whose brightness is closest to the baked light of a face with this normal.
int woodBandFor(Vec3 normal);
// Texture v of a point at fraction 0..1 across a face, kept clear of the band's edges.
double woodBandV(int band, double fraction);

// A box of wood: grain (texture u) runs along the long axis (0 x, 1 y, 2 z), grainScale u per unit.
void addWoodBox(Mesh& mesh, Vec3 centre, Vec3 halfSize, int longAxis, double grainScale, double grainOffset);

struct WoodStyle {
    double baseR, baseG, baseB;     // mid wood colour
    double grainContrast;           // strength of the growth rings
    double plankDarkening;          // strength of the dark seams and knots
    unsigned seed;
};
void writeWoodTexture(const WoodStyle& style, const std::string& path);
