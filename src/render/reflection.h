// The stencil-masked mirror on the sea floor.
#pragma once

extern bool showPictureFrame;  // false only while the mirrored scene is drawn

void drawReflection();
void drawMirrorQuad();
