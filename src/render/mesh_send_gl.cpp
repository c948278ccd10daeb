// Meshes through the geometry path: their kept arrays (built once per mesh and scale), the runs of
// triangles that cannot reach a pixel left out, and counted by the pick frame.
#include "render/geometry_gl.h"

#include "assets/obj_struct.h"
#include "platform/gl_proc.h"
#include "render/drawing_state.h"
#include "render/mesh_arrays.h"
#include "render/selection.h"

#include <GL/glext.h>  // buffer objects: not in the GL 1.1 header Windows has

#include <map>
#include <vector>

namespace {
void sendMeshImmediately(const Wavorin::ObjStruct& mesh, float scale)
{
    glBegin(GL_TRIANGLES);
    forEachDrawnCorner(mesh, [scale](const float* texCoord, const float* position) {
        if (texCoord != nullptr) glTexCoord2f(scale * texCoord[0], scale * texCoord[1]);
        glVertex3f(scale * position[0], scale * position[1], scale * position[2]);
    });
    glEnd();
}

// Buffer objects (GL 1.5), where the driver has them: a mesh's arrays then go to GL once and again
// only when they change, instead of being copied out of the game's memory at every draw. Without
// them the arrays go out as client arrays.
struct BufferCalls {
    PFNGLGENBUFFERSPROC gen = nullptr;
    PFNGLBINDBUFFERPROC bind = nullptr;
    PFNGLBUFFERDATAPROC data = nullptr;
    PFNGLBUFFERSUBDATAPROC subData = nullptr;
    PFNGLDELETEBUFFERSPROC remove = nullptr;
    bool present() const
    {
        return gen != nullptr && bind != nullptr && data != nullptr && subData != nullptr && remove != nullptr;
    }
};

const BufferCalls& bufferCalls()
{
    static const BufferCalls calls = [] {
        BufferCalls found;
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        // "1.5" or later; the entry points of an older GL may exist without working.
        if (version == nullptr || (version[0] == '1' && version[2] < '5')) return found;
        found.gen = reinterpret_cast<PFNGLGENBUFFERSPROC>(lookUpGlProc("glGenBuffers"));
        found.bind = reinterpret_cast<PFNGLBINDBUFFERPROC>(lookUpGlProc("glBindBuffer"));
        found.data = reinterpret_cast<PFNGLBUFFERDATAPROC>(lookUpGlProc("glBufferData"));
        found.subData = reinterpret_cast<PFNGLBUFFERSUBDATAPROC>(lookUpGlProc("glBufferSubData"));
        found.remove = reinterpret_cast<PFNGLDELETEBUFFERSPROC>(lookUpGlProc("glDeleteBuffers"));
        return found;
    }();
    return calls;
}

// The buffer holding these arrays' positions and then their texture coordinates, filled anew when
// their version moved on; 0 without buffer objects.
GLuint meshBufferOf(const MeshArrays& arrays)
{
    const BufferCalls& calls = bufferCalls();
    if (!calls.present()) return 0;
    struct Held {
        GLuint name = 0;
        unsigned long long version = 0;
    };
    static std::map<const MeshArrays*, Held> held;
    // Arrays made and dropped (as tests do) must not leave buffers piling up.
    if (held.size() > 128) {
        for (auto& entry : held) calls.remove(1, &entry.second.name);
        held.clear();
    }
    Held& buffer = held[&arrays];
    if (buffer.name == 0) calls.gen(1, &buffer.name);
    if (buffer.version != arrays.version) {
        const std::size_t positionBytes = arrays.positions.size() * sizeof(float);
        const std::size_t texCoordBytes = arrays.texCoords.size() * sizeof(float);
        calls.bind(GL_ARRAY_BUFFER, buffer.name);
        calls.data(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positionBytes + texCoordBytes), nullptr, GL_STATIC_DRAW);
        calls.subData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(positionBytes), arrays.positions.data());
        calls.subData(GL_ARRAY_BUFFER, static_cast<GLintptr>(positionBytes), static_cast<GLsizeiptr>(texCoordBytes),
                      arrays.texCoords.data());
        calls.bind(GL_ARRAY_BUFFER, 0);
        buffer.version = arrays.version;
    }
    return buffer.name;
}

// The visible corners from the mesh's buffer; the client state is pushed and popped as for client arrays.
void drawFromBuffer(GLuint buffer, const MeshArrays& arrays, const std::vector<unsigned>& visible)
{
    const BufferCalls& calls = bufferCalls();
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    calls.bind(GL_ARRAY_BUFFER, buffer);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(4, GL_FLOAT, 0, reinterpret_cast<const void*>(arrays.positions.size() * sizeof(float)));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(visible.size()), GL_UNSIGNED_INT, visible.data());
    calls.bind(GL_ARRAY_BUFFER, 0);
    glPopClientAttrib();
}

}  // namespace

void sendMeshTriangles(const Wavorin::ObjStruct& mesh, float scale)
{
    if (!drawing.exactDrawing && !frameMarks.pickFrame) {
        sendMeshImmediately(mesh, scale);
        return;
    }
    float atStart[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, atStart);
    const MeshArrays& arrays = meshArraysOf(mesh, scale, atStart);
    const std::vector<float>& positions = arrays.positions;
    const std::vector<float>& texCoords = arrays.texCoords;
    static std::vector<unsigned> runs;
    const std::vector<unsigned>& visible =
        drawing.exactDrawing ? visibleCorners(arrays, currentClipVolume(), drawing.sendNoVertices, runs) : arrays.corners;
    if (frameMarks.pickFrame) {
        static std::vector<SelectionTriangle> triangles;
        triangles.clear();
        for (std::size_t corner = 0; corner + 2 < visible.size(); corner += 3) {
            const int a = static_cast<int>(visible[corner]), b = static_cast<int>(visible[corner + 1]),
                      c = static_cast<int>(visible[corner + 2]);
            triangles.push_back({{a, b, c}, {true, true, true}});
        }
        selectTriangles(frameMarks.pickRecords, currentSelectionTransform(), positions.data(), triangles);
    } else if (!visible.empty()) {
        const GLuint buffer = meshBufferOf(arrays);
        if (buffer != 0) {
            drawFromBuffer(buffer, arrays, visible);
        } else {
            ClientArrays client(positions.data());
            client.texCoords(texCoords.data(), 4);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(visible.size()), GL_UNSIGNED_INT, visible.data());
        }
    }
    // The coordinate the last corner leaves, drawn or not.
    if (!arrays.corners.empty()) glTexCoord4fv(&texCoords[4 * arrays.corners.back()]);
}
