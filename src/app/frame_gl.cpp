// One frame: the world advanced step by step, each step beside the pass it belongs to, and the passes
// in their fixed order with the GL state each one needs between them.
#include "app/frame.h"

#include "app/camera.h"
#include "app/drawn_eye.h"
#include "app/keeping.h"
#include "app/pad_play.h"
#include "app/screenshot_key.h"
#include "app/startup.h"
#include "app/take_aid.h"
#include "assets/fish_animation.h"
#include "audio/sound.h"
#include "core/frame_clock.h"
#include "core/frame_pacing.h"
#include "core/settings.h"
#include "game/burst.h"
#include "game/carry_bubble.h"
#include "game/game_state.h"
#include "game/particles.h"
#include "game/pyramid.h"
#include "game/session.h"
#include "platform/swap_interval.h"
#include "platform/test_events.h"
#include "render/aids.h"
#include "render/caustics.h"
#include "render/drawing_state.h"
#include "render/frustum.h"
#include "render/materials.h"
#include "render/overlay.h"
#include "render/overlay_note.h"
#include "render/particle_draw.h"
#include "render/reflection.h"
#include "render/scene.h"
#include "render/selection.h"
#include "render/take_sight.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <string>

namespace {
int elapsedMilliseconds() { return glutGet(GLUT_ELAPSED_TIME); }

bool transparencyOn() { return !settings.transparencyOff; }

// In a pause the particles stay where they are, and the bubbles keep their burst settings.
void advanceParticles()
{
    if (worldStopped()) return;
    updateParticles(*game.glowEmitter);
    updateParticles(*game.redEmitter);
    updateParticles(*game.smokeEmitter);
    updateParticles(*game.bubbleEmitter);
    aimBubbleEmitter(*game.bubbleEmitter, game.camera.centre.x, game.camera.centre.y, game.camera.centre.z);
}

void drawParticlePass()
{
    // Sprites are depth-tested against the scene but write no depth, so they never hide each other.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    if (transparencyOn()) glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);

    // Smoke darkens what lies behind it where its sprite is bright.
    glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
    drawParticles(*game.smokeEmitter);

    // Glow, sparks and bubbles add light.
    glBlendFunc(GL_DST_ALPHA, GL_ONE);
    drawParticles(*game.glowEmitter);
    drawParticles(*game.redEmitter);
    drawParticles(*game.bubbleEmitter);

    glDepthMask(GL_TRUE);
    if (transparencyOn()) glDisable(GL_BLEND);
}

// The end sequence has no clock of its own: it takes one step for each drawing of the pyramid, so
// three a frame (mirrored, plain, caustics), none while the pyramid is culled.
void stepEndSequenceIfDrawn(bool pyramidDrawn)
{
    if (pyramidDrawn) game.pyramid.advanceEndSequence();
}

// Whether the next frame is drawn, and when the timer looks again; written by the timer, the
// callbacks only mark a change.
struct FrameDemand {
    FrameGate gate;
    bool changed = true;  // since the last frame drawn
    bool hidden = false;  // minimised or unmapped, as the window status last said
    bool vsyncAsked = false;  // the vsync setting the driver was last asked for
};
FrameDemand frameDemand;

// While the world stands still nothing drawn moves, but what the window shows can still become
// outdated without a callback: the focus coming back (what stopped the world), or the drop cue's
// time running out after the last frame showed it. Asked only while still; the focus answer it
// takes is the one the frame it draws keeps.
bool stillPictureOutdated(float nowMs)
{
    if (windowFocusNow(nowMs) == frameTime.pausedByFocus) return true;
    // The timed lines: the drop's cue and the note (a screenshot's place) come and go on the clock.
    return dropMissCueShown(frameTime.lastFrameTime) != dropMissCueShown(nowMs) ||
           overlayNoteAt(frameTime.lastFrameTime).empty() != overlayNoteAt(nowMs).empty();
}

// For the end-to-end tests: the buffer swaps of each whole second, as one line.
void countSwapForTests(int nowMs)
{
    static int secondStart = -1, swaps = 0;
    if (secondStart < 0) secondStart = nowMs;
    ++swaps;
    if (nowMs - secondStart < 1000) return;
    writeTestEvent(("swaps " + std::to_string(swaps) + " in " + std::to_string(nowMs - secondStart) + " ms").c_str());
    secondStart = nowMs;
    swaps = 0;
}
}  // namespace

int (*frameClock)() = elapsedMilliseconds;

void drawFrame()
{
    // A pick works out its hit records without GL: the frame buffer keeps the last picture.
    if (!frameMarks.pickFrame) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glLoadIdentity();
    // The player moves the camera, with the previous frame's time.
    const bool focused = followWindowFocus(static_cast<float>(frameClock()));
    updateMouseLook(focused);
    updateMovement();
    moveByGamepadSticks();
    if (!frameMarks.pickFrame) {
        // Whether a click now would take, for the reticle; the game kept as the world stops, a win counted.
        updateTakeSight();
        stepKeeping(worldStopped());
    }
    // The picture is drawn from an eye kept out of the bubbles; movement and the pick keep the camera's.
    const Camera drawn = drawnCameraOfFrame();
    // The ears follow the eye that this frame's picture is seen from; a stopped world is silent but for the sea.
    updateSound(drawn, settings, worldStopped());
    gluLookAt(drawn.eye.x, drawn.eye.y, drawn.eye.z, drawn.centre.x, drawn.centre.y, drawn.centre.z, drawn.up.x,
              drawn.up.y, drawn.up.z);
    // Sent under the view transform so the light stays fixed in the world.
    glLightfv(GL_LIGHT0, GL_POSITION, lighting.lightPosition);
    extractFrustumPlanes();
    keepCarriedBubbleAtFish();
    // The planes stay for the whole frame, so all three passes cull the pyramid alike.
    const bool pyramidDrawn = !pyramidCulled();

    // Each textured pass (mirrored, plain) shows the fish one keyframe step on.
    stepFishAnimation();
    glPushMatrix();
    drawReflection();
    glPopMatrix();
    stepEndSequenceIfDrawn(pyramidDrawn);

    stepFishAnimation();
    drawScene(0);
    stepEndSequenceIfDrawn(pyramidDrawn);

    // The caustics pass lands only on the surfaces just drawn (equal depth) and, unless
    // transparency is off, multiplies the frame by the caustics texels.
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_EQUAL);
    if (transparencyOn()) {
        glBlendFunc(GL_ZERO, GL_SRC_COLOR);
        glEnable(GL_BLEND);
    }
    stepCausticsAnimation(frameTime.frameDelta);
    drawCausticsPass();
    stepEndSequenceIfDrawn(pyramidDrawn);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    if (transparencyOn()) glDisable(GL_BLEND);

    // The frame's one time sample, here: all that moved before it moved by the previous frame's time,
    // the particles and the game's clock move by this one.
    sampleFrameTime(static_cast<float>(frameClock()));
    countGameTime(frameTime.frameDelta, game.pyramid.cleared);
    advanceParticles();
    // Particles are never fogged.
    glDisable(GL_FOG);
    glPushMatrix();
    drawParticlePass();
    glPopMatrix();

    forgetFinishedBursts(frameTime.worldTimeMs);
    glEnable(GL_FOG);
    glDisable(GL_TEXTURE_2D);
    // The player's aids over the finished scene, fogged like it.
    glPushMatrix();
    drawAids();
    glPopMatrix();
    drawTakeSight();
    glPushMatrix();
    frameMarks.drawingScreenshotFrame = screenshotWanted() && !frameMarks.pickFrame;
    drawOverlay();
    frameMarks.drawingScreenshotFrame = false;
    glPopMatrix();
    glEnable(GL_TEXTURE_2D);

    // A pick frame draws nothing: there is no new picture to present.
    if (frameMarks.pickFrame) return;
    saveWantedScreenshot();
    glutSwapBuffers();
}

void onDisplay()
{
    drawFrame();
    frameDemand.changed = false;
    countSwapForTests(frameClock());
}

void noteScreenChange() { frameDemand.changed = true; }

void noteWindowShown(bool shown)
{
    frameDemand.hidden = !shown;
    frameDemand.changed = true;
}

void applySwapInterval()
{
    requestSwapInterval(settings.vsync ? 1 : 0, systemSwapControl());
    frameDemand.vsyncAsked = settings.vsync;
}

void onReshape(int width, int height)
{
    glViewport(0, 0, width, height);
    // A zero height (a minimised window) has no finite aspect: keep the last good projection.
    if (height > 0) loadViewProjection(width, height, viewNearPlane);
    windowExtent.windowWidth = width;
    windowExtent.windowHeight = height;
    noteScreenChange();
}

void onTimer(int)
{
    // Between frames, as the other input callbacks run: the pad's A may run a pick frame, and a pad
    // pressed while the picture stands still wakes it.
    if (readGamepad()) noteScreenChange();
    // The options screen changes the setting; the driver is asked again here, where GL is current.
    if (settings.vsync != frameDemand.vsyncAsked) applySwapInterval();
    const int nowMs = frameClock();
    const bool stopped = worldStopped();
    const bool changed = frameDemand.changed || (stopped && stillPictureOutdated(static_cast<float>(nowMs)));
    const FrameChoice choice = chooseFrame(frameDemand.gate, {stopped, frameDemand.hidden, changed}, settings.maxFps, nowMs);
    if (choice.draw) glutPostRedisplay();
    glutTimerFunc(static_cast<unsigned>(choice.delayMs), onTimer, 0);
}
