// Drawing the free bubble.
#include "render/bubble_draw.h"

#include "game/carry_bubble.h"

#include "render/selection.h"

#include <GL/gl.h>

void drawCarriedBubble()
{
    glMaterialfv(GL_FRONT, GL_DIFFUSE, carryBubble.diffuse);
    glMaterialfv(GL_FRONT, GL_AMBIENT, carryBubble.ambient);
    glMaterialfv(GL_FRONT, GL_SPECULAR, carryBubble.specular);
    glTranslatef(carryBubble.x, carryBubble.y, carryBubble.z);
    loadSelectionName(static_cast<unsigned>(carryBubble.selectionName));
    if (bubblesOutOfPicture.freeBubble)
        skipBubbleSphere(carryBubble.radius);
    else
        drawBubbleSphere(carryBubble.radius);
}
