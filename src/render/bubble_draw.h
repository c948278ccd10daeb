// Drawing the bubbles: one sphere, the free bubble, and the pyramid with the caged fish and the trapdoor.
#pragma once

#include "game/pyramid.h"

#include <vector>

// The bubbles this frame's picture leaves out, so that none is seen from inside or cut open and none
// hides the player fish: the pyramid's by their place in its bubbles, and the free one. Set by the
// frame's view before the passes, empty in a frame that picks; the bubbles stay in the game, the pick
// and GL selection.
struct BubblesOutOfPicture {
    std::vector<bool> pyramidEntries;
    bool freeBubble = false;
};
extern BubblesOutOfPicture bubblesOutOfPicture;

// A lit sphere of the current material, 10 slices and 10 stacks.
void drawBubbleSphere(float radius);
// Which bubbles of this pass (centres x, y, z under the current modelview) are certainly hidden
// behind the others, so their spheres may be left out; and leaving one out.
const std::vector<bool>& hiddenBubbles(const std::vector<float>& centres, float radius);
void skipBubbleSphere(float radius);
// The free bubble where it is, with its selection name.
void drawCarriedBubble();
// The bubbles, the caged fish and the trapdoor; changes nothing of the game.
void drawPyramid(const Pyramid& pyramid, bool transparencyOff, int causticsPass);
