// Picking: one whole frame in GL selection mode through a one-pixel region around the click.
#include "app/picking.h"

#include "app/frame.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

namespace {
// A square aspect and a very near near plane: the take test in processHits rests on this depth scale.
constexpr double pickFieldOfView = 60.0;
constexpr double pickAspect = 1.0;
constexpr double pickNear = 0.0001;
constexpr double pickFar = 1000.0;
}  // namespace

void beginPickFrame(int x, int y, std::uint32_t* buffer)
{
    std::fill(buffer, buffer + selectionBufferWords, 0u);
    glSelectBuffer(selectionBufferWords, buffer);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPickMatrix(x, y, 1.0, 1.0, viewport);
    gluPerspective(pickFieldOfView, pickAspect, pickNear, pickFar);
    glMatrixMode(GL_MODELVIEW);
}

int endPickFrame()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    return glRenderMode(GL_RENDER);
}

// No buffer swap here: the selection frame draws nothing visible, so presenting it would only flash.
void pickAt(int x, int y)
{
    std::uint32_t buffer[selectionBufferWords];
    beginPickFrame(x, y, buffer);
    drawFrame();
    processHits(endPickFrame(), buffer);
    glMatrixMode(GL_MODELVIEW);
}
