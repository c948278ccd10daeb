// Feeds the current GL projection and modelview matrices to the frustum-plane maths.
#include "render/drawing_state.h"
#include "render/frustum.h"

#include <GL/gl.h>

void extractFrustumPlanes()
{
    float projection[16];
    float modelview[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    computeFrustumPlanes(projection, modelview, drawing.frustumPlanes);
}
