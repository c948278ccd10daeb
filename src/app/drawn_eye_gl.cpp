// Loading the view's projection for the drawn eye, which stays out of the bubbles.
#include "app/drawn_eye.h"

#include "app/camera.h"
#include "core/frame_clock.h"
#include "game/carry_bubble.h"
#include "game/game_state.h"
#include "game/pyramid.h"
#include "render/drawing_state.h"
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

namespace {
void leaveOutOfPicture(const std::vector<BubbleBall>& bubbles, const std::vector<std::size_t>& leftOut)
{
    frameMarks.bubblesOutOfPicture.pyramidEntries.assign(game.pyramid.bubbles.size(), false);
    frameMarks.bubblesOutOfPicture.freeBubble = false;
    for (const std::size_t i : leftOut) {
        if (bubbles[i].pyramidEntry < 0)
            frameMarks.bubblesOutOfPicture.freeBubble = true;
        else
            frameMarks.bubblesOutOfPicture.pyramidEntries[static_cast<std::size_t>(bubbles[i].pyramidEntry)] = true;
    }
}
}  // namespace

Camera drawnCameraOfFrame()
{
    // The pick keeps the camera's own eye and the pick projection, and every bubble.
    if (framePicks() || windowExtent.windowHeight <= 0) {
        frameMarks.bubblesOutOfPicture = {};
        return game.camera;
    }
    const float aspect = static_cast<float>(windowExtent.windowWidth) / static_cast<float>(windowExtent.windowHeight);
    const std::vector<BubbleBall> bubbles = bubbleBalls(game.pyramid, game.carryBubble);
    const DrawnView view = drawnView(game.camera, bubbles, aspect);
    leaveOutOfPicture(bubbles, view.leftOut);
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
