// Fuzz target: the OBJ reader, then every corner drawing would send, then a copy of the mesh.
#include "assets/obj_struct.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    Wavorin::ObjStruct mesh;
    mesh.loadObj(in, "fuzz input");
    const std::size_t corners = mesh.vertexIndices.size();
    if (corners % 3 != 0 || mesh.texCoordIndices.size() != corners || mesh.normalIndices.size() != corners ||
        mesh.vertices.size() % 3 != 0 || mesh.normals.size() % 3 != 0 || mesh.texCoords.size() % 2 != 0) {
        std::abort();
    }
    const Wavorin::ObjStruct copy(mesh);
    // Reading every float drawing would send lets the address sanitizer check each index.
    volatile float sink = 0.0f;
    forEachDrawnCorner(copy, [&sink](const float* texCoord, const float* position) {
        sink = sink + position[0] + position[1] + position[2];
        if (texCoord != nullptr) {
            sink = sink + texCoord[0] + texCoord[1];
        }
    });
    return 0;
}
