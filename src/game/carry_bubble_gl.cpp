// Drawing the free bubble, and dropping it on the pyramid.
#include "game/carry_bubble.h"

#include "audio/sound.h"
#include "core/frame_clock.h"
#include "game/burst.h"
#include "game/pyramid.h"
#include "render/selection.h"

#include <GL/gl.h>

#include <vector>

void drawCarriedBubble()
{
    glMaterialfv(GL_FRONT, GL_DIFFUSE, carryBubble.diffuse);
    glMaterialfv(GL_FRONT, GL_AMBIENT, carryBubble.ambient);
    glMaterialfv(GL_FRONT, GL_SPECULAR, carryBubble.specular);
    glTranslatef(carryBubble.x, carryBubble.y, carryBubble.z);
    loadSelectionName(static_cast<unsigned>(carryBubble.selectionName));
    drawBubbleSphere(carryBubble.radius);
}

void dropCarriedBubble()
{
    const std::vector<Wavorin::PyramidBubble> before = pyramid.bubbles;
    const bool wasCleared = pyramid.cleared;
    const int liveBefore = pyramid.countLiveBubbles();
    const std::array<float, 3> placed =
        pyramid.dropOnPyramid(carryBubble.x, carryBubble.y, carryBubble.z, carryBubble.colour);
    if (placed[0] == -1.0f) {  // nothing of the pyramid below: keep carrying it
        playSound(Sound::refused, {carryBubble.x, carryBubble.y, carryBubble.z});
        return;
    }
    // A group that goes is seen going, and heard.
    burstWhereEmptied(before, pyramid.bubbles, carryBubble.colour, worldTimeMs);
    const Vec3f landed = {placed[0] + pyramidSceneX, placed[1], placed[2]};
    playSound(Sound::drop, landed);
    const int vanished = liveBefore + 1 - pyramid.countLiveBubbles();
    if (vanished > 0) playSound(vanishSound(vanished), landed);
    if (pyramid.cleared && !wasCleared) playPyramidCleared(pyramid.cagedFishPlace());
    carryBubble.carried = false;
    // Draws nothing lasting; it takes the end step, so the clearing drop starts the door at once.
    pyramid.drawPyramid(pyramid.transparencyOff, 0);
    if (pyramid.cleared)
        carryBubble.radius = 0.0f;
    else
        putBubbleOut();
}
