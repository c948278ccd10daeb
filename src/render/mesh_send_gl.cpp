// Meshes through the geometry path: their distinct vertices as arrays, the runs of triangles that
// cannot reach a pixel left out, and counted by the pick frame.
#include "render/geometry_gl.h"

#include "assets/obj_struct.h"
#include "render/selection.h"

#include <unordered_map>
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

const MeshIndex& indexOf(const Wavorin::ObjStruct& mesh)
{
    static std::unordered_map<const Wavorin::ObjStruct*, MeshIndex> indices;
    // Meshes made and dropped (as tests do) must not pile up.
    if (indices.size() > 64) indices.clear();
    MeshIndex& index = indices[&mesh];
    if (!index.builtFrom(mesh)) index.build(mesh);
    return index;
}

}  // namespace

void sendMeshTriangles(const Wavorin::ObjStruct& mesh, float scale)
{
    if (!exactDrawing && !pickFrame) {
        sendMeshImmediately(mesh, scale);
        return;
    }
    const MeshIndex& index = indexOf(mesh);
    static std::vector<float> positions, texCoords;
    positions.clear();
    texCoords.clear();
    float atStart[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, atStart);
    // The distinct vertices, scaled as immediate mode scales them; each texture coordinate whole,
    // as GL would hold it (r 0 and q 1 after glTexCoord2f).
    for (std::size_t v = 0; v < index.position.size(); ++v) {
        const float* position = &mesh.vertices[static_cast<std::size_t>(index.position[v])];
        positions.insert(positions.end(), {scale * position[0], scale * position[1], scale * position[2]});
        if (index.texCoord[v] < 0) {
            texCoords.insert(texCoords.end(), atStart, atStart + 4);
        } else {
            const float* texCoord = &mesh.texCoords[static_cast<std::size_t>(index.texCoord[v])];
            texCoords.insert(texCoords.end(), {scale * texCoord[0], scale * texCoord[1], 0.0f, 1.0f});
        }
    }
    static std::vector<unsigned> runs;
    if (exactDrawing) visibleCorners(index, positions, currentClipVolume(), sendNoVertices, runs);
    const std::vector<unsigned>& visible = exactDrawing ? runs : index.corners;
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
        ClientArrays arrays(positions.data());
        arrays.texCoords(texCoords.data(), 4);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(visible.size()), GL_UNSIGNED_INT, visible.data());
    }
    // The coordinate the last corner leaves, drawn or not.
    if (!index.corners.empty()) glTexCoord4fv(&texCoords[4 * index.corners.back()]);
}
