// The take made visible: a small reticle at the screen centre, where a click picks, and while a
// click would take the free bubble a ring on the reticle and one around the bubble, in the take colour.
#pragma once

#include <vector>

// The reticle's fill colour, and the take colour of the reticle's ring and the bubble's.
extern const float reticleColour[3];
extern const float takeColour[3];

// Triangles (x, y per corner, window pixels down from the top) of the reticle for a window:
// four ticks around the centre, widened by `grow` pixels on every side for their outline.
std::vector<float> reticleTicks(int width, int height, float grow);
// A ring of that middle radius and width around (x, y).
std::vector<float> ringTriangles(float x, float y, float radius, float width);
// The reticle's ring radius for a window.
float reticleRingRadius(int height);

// After the aids, before the overlay text; nothing in a frame that only picks.
void drawTakeSight();
