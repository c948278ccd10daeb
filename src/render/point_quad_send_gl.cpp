// Particles and quads through the geometry path: points left out where no sprite of theirs can
// show, quads outside the view sent as nothing, both counted by the pick frame.
#include "render/geometry_gl.h"

#include "render/drawing_state.h"
#include "render/selection.h"

#include <algorithm>
#include <vector>

// Sends points or one textured quad by one of three routes: into the hit records in the pick
// frame, unfiltered to GL when exact drawing is off, or to GL after a test against the view. The
// matrices in force at the call decide what shows, so they must be set first.
void sendPoints(const std::vector<float>& positions)
{
    if (frameMarks.pickFrame) {
        selectPoints(frameMarks.pickRecords, currentSelectionTransform(), positions.data(), static_cast<int>(positions.size() / 3));
        return;
    }
    if (!drawing.exactDrawing) {
        glBegin(GL_POINTS);
        for (std::size_t i = 0; i + 3 <= positions.size(); i += 3) glVertex3fv(&positions[i]);
        glEnd();
        return;
    }
    GLfloat size = 1.0f;
    glGetFloatv(GL_POINT_SIZE, &size);
    int viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    float projection[16], modelview[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    static std::vector<float> kept;
    visiblePoints(positions, size, projection, modelview, viewport, kept);
    // Every point was left out, so there is no array to hand to GL.
    if (kept.empty()) return;
    ClientArrays arrays(kept.data());
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(kept.size() / 3));
}

void sendQuad(const float texCoords[4][2], const float corners[4][3])
{
    float low[3], high[3];
    for (int axis = 0; axis < 3; ++axis) {
        low[axis] = std::min({corners[0][axis], corners[1][axis], corners[2][axis], corners[3][axis]});
        high[axis] = std::max({corners[0][axis], corners[1][axis], corners[2][axis], corners[3][axis]});
    }
    // With exact drawing off the quad always counts as showing, and the clip volume is not even
    // asked for.
    const bool mayShow = !drawing.exactDrawing || (!drawing.sendNoVertices && !boxOutside(currentClipVolume(), low, high));
    if (frameMarks.pickFrame) {
        if (mayShow) {
            static std::vector<SelectionTriangle> triangles;
            triangles.clear();
            // Corners 0 to 3 become triangles (0, 1, 3) and (1, 2, 3).
            appendQuads(triangles, 0, 4);
            selectTriangles(frameMarks.pickRecords, currentSelectionTransform(), &corners[0][0], triangles);
        }
        // Drawing the quad would leave its fourth texture coordinate current in GL, so the routes
        // that draw nothing set the same one.
        glTexCoord2fv(texCoords[3]);
        return;
    }
    if (!mayShow) {
        glTexCoord2fv(texCoords[3]);
        return;
    }
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        glTexCoord2fv(texCoords[i]);
        glVertex3fv(corners[i]);
    }
    glEnd();
}
