// Picking: one whole frame through a one-pixel region around the click, with the game working out
// GL's hit records itself; GL stays in its render mode and nothing of the frame is shown.
#include "app/picking.h"

#include "app/frame.h"
#include "core/frame_clock.h"
#include "render/drawing_state.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

namespace {
std::uint32_t* pickBuffer = nullptr;
}  // namespace

void pushPickProjection(int x, int y)
{
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPickMatrix(x, y, 1.0, 1.0, viewport);
    gluPerspective(pickFieldOfView, pickAspect, pickNear, pickFar);
    glMatrixMode(GL_MODELVIEW);
}

void popPickProjection()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
}

void beginPickFrame(int x, int y, std::uint32_t* buffer)
{
    pickBuffer = buffer;
    std::fill(buffer, buffer + selectionBufferWords, 0u);
    startRecords(frameMarks.pickRecords);
    frameMarks.pickFrame = true;
    pushPickProjection(x, y);
}

int endPickFrame()
{
    popPickProjection();
    frameMarks.pickFrame = false;
    const int hits = finishRecords(frameMarks.pickRecords);
    std::copy(frameMarks.pickRecords.words, frameMarks.pickRecords.words + selectionBufferWords, pickBuffer);
    return hits;
}

void pickAt(int x, int y)
{
    std::uint32_t buffer[selectionBufferWords];
    beginPickFrame(x, y, buffer);
    // A whole frame nested in the mouse callback: it advances the world as every frame does, only
    // through the pick projection, with the game's own hit records and nothing presented.
    drawFrame();
    processHits(endPickFrame(), buffer);
    glMatrixMode(GL_MODELVIEW);
}
