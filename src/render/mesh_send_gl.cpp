// Meshes through the geometry path: their kept arrays (built once per mesh and scale), the runs of
// triangles that cannot reach a pixel left out, and counted by the pick frame.
#include "render/geometry_gl.h"

#include "assets/obj_struct.h"
#include "render/mesh_arrays.h"
#include "render/selection.h"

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

}  // namespace

void sendMeshTriangles(const Wavorin::ObjStruct& mesh, float scale)
{
    if (!exactDrawing && !pickFrame) {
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
        exactDrawing ? visibleCorners(arrays, currentClipVolume(), sendNoVertices, runs) : arrays.corners;
    if (pickFrame) {
        static std::vector<SelectionTriangle> triangles;
        triangles.clear();
        for (std::size_t corner = 0; corner + 2 < visible.size(); corner += 3) {
            const int a = static_cast<int>(visible[corner]), b = static_cast<int>(visible[corner + 1]),
                      c = static_cast<int>(visible[corner + 2]);
            triangles.push_back({{a, b, c}, {true, true, true}});
        }
        selectTriangles(pickRecords, currentSelectionTransform(), positions.data(), triangles);
    } else if (!visible.empty()) {
        ClientArrays client(positions.data());
        client.texCoords(texCoords.data(), 4);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(visible.size()), GL_UNSIGNED_INT, visible.data());
    }
    // The coordinate the last corner leaves, drawn or not.
    if (!arrays.corners.empty()) glTexCoord4fv(&texCoords[4 * arrays.corners.back()]);
}
