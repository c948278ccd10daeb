// Reading what the geometry path decides from: GL's matrices, viewport, depth range and pass state.
#include "render/drawing_state.h"
#include "render/geometry_gl.h"

#include <GL/glext.h>  // multisample coverage: not in the GL 1.1 header Windows has

// Each function takes a fresh snapshot of GL's fixed-function state and hands it back by value,
// changing nothing in GL. They need a current context, and a matrix or state change after the call
// leaves the result stale. The clip volume also depends on drawing.drawableRegion, which can
// narrow it beyond what the matrices give.
ClipVolume currentClipVolume()
{
    float projection[16], modelview[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    return clipVolumeOf(projection, modelview, drawing.drawableRegion);
}

OcclusionView currentOcclusionView()
{
    OcclusionView view;
    glGetFloatv(GL_PROJECTION_MATRIX, view.projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, view.modelview);
    glGetIntegerv(GL_VIEWPORT, view.viewport);
    GLdouble range[2] = {0.0, 1.0};
    glGetDoublev(GL_DEPTH_RANGE, range);
    view.depthNear = range[0];
    view.depthFar = range[1];
    // A query that GL rejects writes nothing, so this starting value would then stand.
    GLint bits = 24;
    glGetIntegerv(GL_DEPTH_BITS, &bits);
    view.depthBits = bits;
    return view;
}

PassState currentPassState()
{
    PassState pass;
    pass.depthTest = glIsEnabled(GL_DEPTH_TEST);
    pass.stencilTest = glIsEnabled(GL_STENCIL_TEST);
    pass.polygonOffsetFill = glIsEnabled(GL_POLYGON_OFFSET_FILL);
    GLint depthFunc = GL_LESS;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    // GL_LESS and GL_LEQUAL become one value that readers cannot tell apart; GL_ALWAYS, for
    // instance, ends as other.
    pass.depthFunc = depthFunc == GL_EQUAL                              ? PassState::DepthFunc::equal
                     : depthFunc == GL_LESS || depthFunc == GL_LEQUAL ? PassState::DepthFunc::lessOrLessEqual
                                                                        : PassState::DepthFunc::other;
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    pass.depthWrites = depthWrites;
    pass.blend = glIsEnabled(GL_BLEND);
    pass.alphaTest = glIsEnabled(GL_ALPHA_TEST);
    pass.alphaToCoverage = glIsEnabled(GL_SAMPLE_ALPHA_TO_COVERAGE);
    pass.sampleCoverage = glIsEnabled(GL_SAMPLE_COVERAGE);
    // GL returns two modes, front then back, so the array needs both places.
    GLint polygonMode[2] = {GL_FILL, GL_FILL};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    pass.polygonsFilled = polygonMode[0] == GL_FILL && polygonMode[1] == GL_FILL;
    pass.cullFace = glIsEnabled(GL_CULL_FACE);
    GLint cullMode = GL_BACK, frontFace = GL_CCW;
    glGetIntegerv(GL_CULL_FACE_MODE, &cullMode);
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
    // Read whether or not culling is on, so it says something about dropped faces only together
    // with cullFace.
    pass.backFacesCounterClockwise = cullMode == GL_BACK && frontFace == GL_CCW;
    return pass;
}
