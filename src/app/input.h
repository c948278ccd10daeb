// The keyboard, mouse and window-change callbacks registered with the window system.
#pragma once

void onKeyDown(unsigned char key, int x, int y);
void onKeyUp(unsigned char key, int x, int y);
void onSpecialKey(int code, int x, int y);
void onMouse(int button, int state, int x, int y);
// What a counted click does at (x, y), window pixels from the top-left: drops the carried bubble, or
// else tries to take the free one there.
void takeOrDropAt(int x, int y);
// The window moved (another monitor, say) or was hidden (minimised): mouse look starts afresh, and
// once hidden no held key stays held.
void onWindowMoved(int x, int y);
void onWindowStatus(int state);
// The window is being closed: the game in progress is kept first.
void onWindowClose();
