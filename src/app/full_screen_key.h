// F11 and Alt+Enter: full screen and the window, switched while playing.
#pragma once

// Full screen becomes the window of the settings' window size, centred on the screen; the window
// becomes full screen. The window mode in force follows (the settings file does not), and mouse look
// starts afresh at the new size. Tells the tests' channel "full screen" or "windowed".
void toggleFullScreen();
