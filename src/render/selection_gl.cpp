// Feeding the game's own selection from GL: the matrices and state in force, selection names and
// raster positions.
#include "render/drawing_state.h"
#include "render/selection.h"

#include <GL/gl.h>

// Snapshots GL's matrices, viewport and depth range for selectionTransformOf, then fills in the
// face state. The result does not follow later GL changes, so take it while the primitive's own
// matrices are in force.
SelectionTransform currentSelectionTransform()
{
    float projection[16], modelview[16], depthRange[2];
    int viewport[4];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetFloatv(GL_DEPTH_RANGE, depthRange);
    SelectionTransform transform = selectionTransformOf(projection, modelview, viewport, depthRange);
    // GL_POLYGON_MODE returns two values, front then back, so it needs an array of two.
    GLint cullMode = GL_BACK, frontFace = GL_CCW, polygonMode[2] = {GL_FILL, GL_FILL};
    glGetIntegerv(GL_CULL_FACE_MODE, &cullMode);
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    // GL reports a cull mode even while culling is disabled, so both cull flags also depend on
    // this switch.
    const bool culling = glIsEnabled(GL_CULL_FACE) == GL_TRUE;
    transform.cullFront = culling && (cullMode == GL_FRONT || cullMode == GL_FRONT_AND_BACK);
    transform.cullBack = culling && (cullMode == GL_BACK || cullMode == GL_FRONT_AND_BACK);
    transform.frontCounterClockwise = frontFace == GL_CCW;
    transform.frontLines = polygonMode[0] == GL_LINE;
    transform.backLines = polygonMode[1] == GL_LINE;
    return transform;
}

void loadSelectionName(unsigned name)
{
    if (frameMarks.pickFrame)
        loadName(frameMarks.pickRecords, name);
    else
        glLoadName(name);
}

void setRasterPosition(float x, float y)
{
    // Sent in the pick frame too, so GL's own raster position still moves.
    glRasterPos2f(x, y);
    if (!frameMarks.pickFrame) return;
    float projection[16], modelview[16], depthRange[2];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetFloatv(GL_DEPTH_RANGE, depthRange);
    // glRasterPos2f implies z 0 and w 1; the hit test needs the same point.
    const float object[4] = {x, y, 0.0f, 1.0f};
    selectRasterPosition(frameMarks.pickRecords, projection, modelview, depthRange, object);
}

bool framePicks()
{
    // The pick frame keeps its own records, so it counts as picking whatever mode GL reports.
    if (frameMarks.pickFrame) return true;
    GLint mode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    return mode != GL_RENDER;
}
