// Loading the view's projection for the drawn eye, which stays out of the bubbles.
#include "app/drawn_eye.h"

#include "app/camera.h"
#include "core/frame_clock.h"
#include "game/carry_bubble.h"
#include "game/game_state.h"
#include "game/pyramid.h"
#include "render/selection.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {
// The near plane of the projection loaded now, so an open-water frame loads nothing.
float loadedNearPlane = viewNearPlane;
}  // namespace

void loadViewProjection(int width, int height, float nearPlane)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(viewFieldOfViewDegrees, static_cast<double>(width) / static_cast<double>(height), nearPlane,
                   100.0);
    glMatrixMode(GL_MODELVIEW);
    loadedNearPlane = nearPlane;
}

Camera drawnCameraOfFrame()
{
    // The pick keeps the camera's own eye and the pick projection.
    if (framePicks() || windowExtent.windowHeight <= 0) return game.camera;
    const float aspect = static_cast<float>(windowExtent.windowWidth) / static_cast<float>(windowExtent.windowHeight);
    const DrawnView view = drawnView(game.camera, bubbleBalls(game.pyramid, game.carryBubble), aspect);
    if (view.nearPlane != loadedNearPlane) {
        GLint matrixMode = GL_MODELVIEW;
        glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
        loadViewProjection(windowExtent.windowWidth, windowExtent.windowHeight, view.nearPlane);
        glMatrixMode(static_cast<GLenum>(matrixMode));
    }
    Camera drawn = game.camera;
    drawn.eye = view.eye;
    return drawn;
}
