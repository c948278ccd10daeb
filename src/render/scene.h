// The scene pass: bubble, player fish, terrain, the fixed placements, the pyramid and the fog.
#pragma once

// causticsPass 0: textured pass (mirrored or plain); 1: the caustics pass. Draws only: the frame
// advances what the passes show.
void drawScene(int causticsPass);
// Whether the scene passes leave the pyramid out this frame (culling on and its sphere outside the
// frustum planes of the frame).
bool pyramidCulled();
void applyFog();
// The water's colour: the fog's, and the clear colour from the very first frame on.
void useWaterAsClearColour();
