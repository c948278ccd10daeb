// Lets GL read tightly packed RGB rows while an upload runs, restoring the caller's alignment after.
#pragma once

#include <GL/gl.h>

// GL's default unpack alignment of 4 would read past a block whose rows are not a multiple of 4 bytes.
class TightRowUnpacking {
public:
    TightRowUnpacking()
    {
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &savedAlignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    ~TightRowUnpacking() { glPixelStorei(GL_UNPACK_ALIGNMENT, savedAlignment); }
    TightRowUnpacking(const TightRowUnpacking&) = delete;
    TightRowUnpacking& operator=(const TightRowUnpacking&) = delete;

private:
    GLint savedAlignment = 4;
};
