// The gamepad in play: polled between frames, its buttons acting as the keys and the click they
// stand for, its sticks moving the fish and the view inside the frame.
#pragma once

// Polls the pad and acts on the buttons pressed since the last poll: A takes or drops at the screen
// centre as a click there does, Start pauses as P, Back shows or hides the controls as F1. Tells the
// tests' channel when a pad is taken up or let go. Called between frames (a take runs a frame). True
// when the pad did anything the picture may show: plugged in or out, a button, a nudge.
bool readGamepad();
// The last poll's sticks for this frame: the left one swims and turns as the keys do, at most as
// fast, the right one looks around as the mouse does. Called where the keys move the camera.
void moveByGamepadSticks();
