// PLACEHOLDER: replaced by the mesh module.
#include "assets/image.h"
RgbImage readImageRgb(const char* path, ILenum imageType) { bool d; return readImageRgb(path, imageType, d); }
RgbImage readImageRgb(const char*, ILenum, bool& decoded) { decoded = false; RgbImage i; i.width = i.height = 1; i.pixels.reset(new unsigned char[3]{128,128,128}); return i; }
