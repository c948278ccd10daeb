// When the next frame starts, and whether a frame is drawn at all: a frame cap without busy waiting,
// and no frames while nothing on screen can change.
#pragma once

// While the picture stands still, and while the window cannot be seen, the game still looks this
// often for what can change (the focus back, an overlay line that times out).
constexpr int stillWakeIntervalMs = 100;

// The schedule of capped frames: frames start at whole intervals of 1000 / max-fps milliseconds.
struct FramePace {
    bool scheduled = false;
    double slotMs = 0.0;  // when the frame starting now was due
};

// The timer's delay in milliseconds after it fired at nowMs and started a frame. maxFps 0: 1, the
// loop's own pace. Otherwise the next slot of the schedule, so the rate holds although the timer
// counts whole milliseconds; a frame late by less than an interval keeps the schedule (the next one
// comes sooner), one late by more starts it again from now rather than rushing the missed frames.
int pacedDelayMs(FramePace& pace, int maxFps, double nowMs);

// What the frame decision looks at when the timer fires.
struct ScreenState {
    bool worldStopped;  // paused with P, or the focus elsewhere; the win's screen is not still, as
                        // the freed fish wanders on until the world stops
    bool hidden;        // minimised or not shown at all
    bool changed;       // since the last frame: a key, the pointer, an overlay line, the window
                        // (a resize, an expose, the focus)
};

struct FrameGate {
    FramePace pace;
    bool stillShown = false;  // the last frame drawn already shows the still world
};

struct FrameChoice {
    bool draw;
    int delayMs;  // until the timer fires again
};

// A running world (the win's too) draws every frame at the pace of maxFps. A still one draws once to
// show it, then only for a change, and between changes looks again every stillWakeIntervalMs; after a
// change it looks again at the frame pace, so a run of changes (a held key, a window dragged wider)
// is followed frame by frame. A hidden window draws nothing.
FrameChoice chooseFrame(FrameGate& gate, const ScreenState& state, int maxFps, double nowMs);
