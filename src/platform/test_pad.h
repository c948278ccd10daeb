// Test-only: a virtual pad that an end-to-end test plugs in, moves and pulls out through a file,
// so the game's own gamepad path runs without hardware. Only a test turns it on.
#pragma once

// Applies the lines appended since the last call to the file REEFWARD_TEST_PAD names (nothing when
// unset or empty): "attach", "detach", "axis N VALUE" and "button N 0|1" with SDL's game-controller
// axis and button numbers. Each applied line is told on the test events channel as "test pad LINE".
// Needs SDL's game-controller part started.
void driveTestPad();
