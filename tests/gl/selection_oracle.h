// GL's own selection mode as the oracle of the game's pick records: the same drawing picked both
// ways through the game's pick projection. GL's selection mode works only on llvmpipe.
#pragma once

#include "app/picking.h"
#include "render/selection.h"

#include <GL/gl.h>

#include <cstdint>
#include <cstring>
#include <vector>

// The selection buffer's 64 words, then the hit count.
using Records = std::vector<std::uint32_t>;

inline bool onLlvmpipe()
{
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // Not "zink (llvmpipe ...)": zink runs over llvmpipe but selection mode fails there.
    return renderer != nullptr && std::strncmp(renderer, "llvmpipe", 8) == 0;
}

// GL's own selection of whatever draw sends, through the game's pick projection at (x, y).
template <typename Draw>
Records glSelection(int x, int y, Draw draw)
{
    Records buffer(selectionBufferWords, 0u);
    glSelectBuffer(selectionBufferWords, buffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    pushPickProjection(x, y);
    draw();
    popPickProjection();
    const int hits = glRenderMode(GL_RENDER);
    glMatrixMode(GL_MODELVIEW);
    buffer.push_back(static_cast<std::uint32_t>(hits));
    return buffer;
}

// The game's pick of the same.
template <typename Draw>
Records gameSelection(int x, int y, Draw draw)
{
    Records buffer(selectionBufferWords, 0u);
    beginPickFrame(x, y, buffer.data());
    draw();
    const int hits = endPickFrame();
    glMatrixMode(GL_MODELVIEW);
    buffer.push_back(static_cast<std::uint32_t>(hits));
    return buffer;
}

