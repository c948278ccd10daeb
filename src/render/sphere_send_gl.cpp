// Spheres through the geometry path: the quadric's own triangles as arrays, left out when outside the
// view or hidden, and counted by the pick frame.
#include "render/geometry_gl.h"

#include "render/drawing_state.h"
#include "render/selection.h"

#include <GL/glu.h>

#include <memory>
#include <vector>

namespace {
GLUquadric* sharedQuadric()
{
    // Every sphere of every pass shares it: quadric objects must not pile up frame after frame.
    static GLUquadric* const quadric = gluNewQuadric();
    return quadric;
}
}  // namespace

const QuadricSphere& cachedSphere(float radius, int slices, int stacks)
{
    static std::vector<std::unique_ptr<QuadricSphere>> spheres;
    for (const auto& sphere : spheres)
        if (sphere->radius == radius && sphere->slices == slices && sphere->stacks == stacks) return *sphere;
    // Bubbles use two radii (0.5 and 0 once the pyramid is cleared); keep the list short anyway.
    if (spheres.size() >= 8) spheres.erase(spheres.begin());
    spheres.push_back(std::make_unique<QuadricSphere>(quadricSphere(radius, slices, stacks)));
    return *spheres.back();
}

namespace {
// The sphere's fans and strips as the pick frame's triangles.
void selectSphere(const QuadricSphere& sphere)
{
    selectTriangles(frameMarks.pickRecords, currentSelectionTransform(), sphere.positions.data(), sphereTriangles(sphere));
}

void sendSphereArrays(const QuadricSphere& sphere)
{
    ClientArrays arrays(sphere.positions.data());
    arrays.normals(sphere.normals.data());
    for (const SpherePiece& piece : sphere.pieces)
        glDrawArrays(piece.kind == SpherePiece::fan ? GL_TRIANGLE_FAN : GL_QUAD_STRIP, piece.first, piece.count);
}

}  // namespace

void sendSphere(float radius, int slices, int stacks)
{
    const QuadricSphere& sphere = cachedSphere(radius, slices, stacks);
    if (frameMarks.pickFrame) {
        const float centre[3] = {0.0f, 0.0f, 0.0f};
        if (!drawing.exactDrawing || !sphereOutside(currentClipVolume(), centre, radius)) selectSphere(sphere);
        glNormal3fv(sphere.lastNormal);
        return;
    }
    if (!drawing.exactDrawing || sphere.pieces.empty()) {
        gluSphere(sharedQuadric(), radius, slices, stacks);
        return;
    }
    const float centre[3] = {0.0f, 0.0f, 0.0f};
    if (!drawing.sendNoVertices && !sphereOutside(currentClipVolume(), centre, radius)) sendSphereArrays(sphere);
    glNormal3fv(sphere.lastNormal);
}

const std::vector<bool>& hiddenSpheres(const std::vector<float>& centres, float radius, int slices, int stacks)
{
    static HiddenSphereMemory memory;
    // Only a pass that draws to the screen may leave anything out: a pick counts every primitive.
    const bool mayLeaveOut = drawing.exactDrawing && drawing.leaveOutHidden && !drawing.sendNoVertices && !frameMarks.pickFrame;
    const DepthUse use = mayLeaveOut ? depthUseOf(currentPassState()) : DepthUse::none;
    if (use == DepthUse::none) return memory.noneLeftOut(centres);
    const OcclusionView view = currentOcclusionView();
    if (use == DepthUse::matches) return memory.recall(view, centres, radius, slices, stacks);
    return memory.remember(view, centres, cachedSphere(radius, slices, stacks));
}

void skipSphere(float radius, int slices, int stacks) { glNormal3fv(cachedSphere(radius, slices, stacks).lastNormal); }
