// Limiting the mirrored scene to where the mirror quad can show: a scissor, or no vertices at all.
#include "render/geometry_gl.h"

#include "render/drawing_state.h"
#include "render/selection.h"

QuadLimit limitDrawingToQuad(const float corners[4][3])
{
    QuadLimit limit;
    // The stencil does not bound a pick's hits, so nothing may be limited in the pick frame.
    if (!drawing.exactDrawing || frameMarks.pickFrame) return limit;
    float projection[16], modelview[16];
    int viewport[4];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLint cullMode = GL_BACK, frontFace = GL_CCW;
    glGetIntegerv(GL_CULL_FACE_MODE, &cullMode);
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
    const bool backFacesCulled = glIsEnabled(GL_CULL_FACE) && cullMode == GL_BACK && frontFace == GL_CCW;
    const MirrorWindow window = mirrorWindow(projection, modelview, viewport, corners, backFacesCulled);

    limit.applied = true;
    limit.region = drawing.drawableRegion;
    limit.noVertices = drawing.sendNoVertices;
    if (!window.visible) {
        drawing.sendNoVertices = true;
        return limit;
    }
    if (!window.scissor) return limit;
    limit.scissorWasOn = glIsEnabled(GL_SCISSOR_TEST);
    glGetIntegerv(GL_SCISSOR_BOX, limit.scissorBox);
    glScissor(window.x, window.y, window.width, window.height);
    glEnable(GL_SCISSOR_TEST);
    drawing.drawableRegion = regionOf(window, viewport);
    limit.scissored = true;
    return limit;
}

void endQuadLimit(const QuadLimit& limit)
{
    if (!limit.applied) return;
    if (limit.scissored) {
        glScissor(limit.scissorBox[0], limit.scissorBox[1], limit.scissorBox[2], limit.scissorBox[3]);
        if (!limit.scissorWasOn) glDisable(GL_SCISSOR_TEST);
    }
    drawing.drawableRegion = limit.region;
    drawing.sendNoVertices = limit.noVertices;
}
