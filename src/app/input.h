// The keyboard and mouse callbacks registered with the window system.
#pragma once

void onKeyDown(unsigned char key, int x, int y);
void onKeyUp(unsigned char key, int x, int y);
void onSpecialKey(int code, int x, int y);
void onMouse(int button, int state, int x, int y);
