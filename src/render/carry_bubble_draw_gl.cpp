// Drawing the free bubble.
#include "render/bubble_draw.h"

#include "game/carry_bubble.h"
#include "game/game_state.h"
#include "render/drawing_state.h"
#include "render/selection.h"

#include <GL/gl.h>

// Sets the free bubble's material, moves the modelview to its centre and loads its selection name
// before the sphere is sent or skipped. The translation stays in place, so a caller that needs the
// old matrix must push and pop it.
void drawCarriedBubble()
{
    glMaterialfv(GL_FRONT, GL_DIFFUSE, game.carryBubble.diffuse);
    glMaterialfv(GL_FRONT, GL_AMBIENT, game.carryBubble.ambient);
    glMaterialfv(GL_FRONT, GL_SPECULAR, game.carryBubble.specular);
    glTranslatef(game.carryBubble.x, game.carryBubble.y, game.carryBubble.z);
    loadSelectionName(static_cast<unsigned>(game.carryBubble.selectionName));
    if (frameMarks.bubblesOutOfPicture.freeBubble)
        skipBubbleSphere(game.carryBubble.radius);
    else
        drawBubbleSphere(game.carryBubble.radius);
}
