// The stencil-masked mirror on the sea floor.
#pragma once

void drawReflection();
void drawMirrorQuad();
