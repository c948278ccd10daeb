// How the passes draw: the geometry path's rules and what the pass being drawn limits it to, and
// what the frame driver says of the frame being drawn (a pick, a screenshot, a click that would take).
#pragma once

#include "render/frustum.h"
#include "render/geometry.h"
#include "render/selection.h"

#include <vector>

// Written by render only: the passes set the limits as they draw (the frustum planes once a frame,
// the mirror its region and the picture frame's absence); the rules stay as they start in the game,
// and only tests and benchmarks switch them to compare.
struct DrawingState {
    // Exact drawing: pieces wholly outside the current clip volume send no vertices, the mirrored
    // scene is scissored to the mirror, and vertices go out as client-side arrays. Off, every vertex
    // of every pass goes out in immediate mode, as GLU's quadric sends it.
    bool exactDrawing = true;
    // With exact drawing, spheres hidden behind others also send no vertices (hiddenSpheres).
    bool leaveOutHidden = true;
    // Every bound is scaled by this before it is tested: a little above 1 keeps rounding on the safe side.
    float boundScale = 1.01f;
    // Normally true: a nearer sphere counts only with the ball inside its faces and its projected
    // outline, each shrunk by more than vertices can stray on screen, and a sphere must be covered
    // wherever any of its samples could lie. False counts whole balls, which reach past the faces,
    // lets a cell count as covered when one of its corners is, and covers a sphere only at cell
    // middles inside its outline: none of it bounds what is drawn. Only tests set it, to show that
    // the pictures then differ.
    bool conservativeShapes = true;
    // While the mirrored scene is drawn: the part of the screen it can reach, or nothing at all.
    ScreenRegion drawableRegion;
    bool sendNoVertices = false;
    // This frame's view, for culling the pyramid.
    FrustumPlanes frustumPlanes = {};
    // False only while the mirrored scene is drawn, so the scene pass shows the frame whenever it
    // runs on its own.
    bool showPictureFrame = true;
};
extern DrawingState drawing;

// The bubbles this frame's picture leaves out, so that none is seen from inside or cut open and none
// hides the player fish: the pyramid's by their place in its bubbles, and the free one. Set by the
// frame's view (app) before the passes, empty in a frame that picks; the bubbles stay in the game,
// the pick and GL selection.
struct BubblesOutOfPicture {
    std::vector<bool> pyramidEntries;
    bool freeBubble = false;
};

// Written by app only, before the passes that read it: the frame driver and the pick.
struct FrameMarks {
    // The pick being worked out: while pickFrame is true the geometry path sends nothing to GL and
    // adds what it would have sent to pickRecords, which the pick starts and reads.
    bool pickFrame = false;
    HitRecords pickRecords;
    // Set while the frame for a screenshot is drawn: the overlay then draws the game's own lines
    // only, without the controls screen, the options screen or the note of an earlier screenshot.
    bool drawingScreenshotFrame = false;
    // Whether a click now would take the free bubble: written once a frame by the frame driver.
    bool clickWouldTake = false;
    BubblesOutOfPicture bubblesOutOfPicture;
};
extern FrameMarks frameMarks;
