// The one mesh type: a triangle mesh read from an OBJ file, with an optional in-memory skin.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iosfwd>
#include <memory>
#include <vector>

namespace Wavorin {

// Selects the constructor that also loads the player fish's skin, "models/fish.bmp".
struct FishSkin {};
inline constexpr FishSkin fishSkin{};

struct ObjStruct {
    std::vector<float> vertices;       // x, y, z per "v" line
    std::vector<float> normals;        // x, y, z per "vn" line; kept, never drawn
    std::vector<float> texCoords;      // u, v per "vt" line
    std::vector<int> vertexIndices;    // 1-based position number of each face corner, as written
    std::vector<int> normalIndices;    // third number of each corner, -1 when absent
    std::vector<int> texCoordIndices;  // second number of each corner, -1 when absent
    const char* texturePath = nullptr; // "-" without a skin, else the skin path (not owned)
    unsigned imageName = 0;
    unsigned textureName = 0;          // GL name reserved for the skin, 0 when none
    int imageWidth = 0;
    int imageHeight = 0;
    std::shared_ptr<unsigned char[]> pixels;  // skin rows, shared by every copy of the mesh

    ObjStruct();
    explicit ObjStruct(const char* objPath);
    ObjStruct(const char* objPath, FishSkin);
    ObjStruct(const ObjStruct&);
    ObjStruct& operator=(const ObjStruct&);
    ~ObjStruct();

    // Appends what the file holds. False, with one line on standard error naming the source, when
    // the file cannot be opened or a number or corner cannot be read; what came before is kept.
    bool loadObj(const char* objPath);
    bool loadObj(std::istream& in, const char* sourceName = "mesh stream");
    // loadObj, then the BMP skin; false when either file fails.
    bool loadTextured(const char* objPath, const char* imagePath);

    // Sends the corners forEachDrawnCorner picks, positions and texture coordinates times scale.
    bool draw(float scale) const;
    bool draw(float scale, int keepCallerTexture) const;

    bool hasSkin() const { return texturePath != nullptr && texturePath[0] != '-'; }
};

// True when the 1-based number picks a whole group of `width` floats inside an array of floatCount.
inline bool numberInRange(int number, std::size_t width, std::size_t floatCount)
{
    return number >= 1 && static_cast<unsigned long long>(number) * width <= floatCount;
}

// Calls visit(texCoord, position) for each corner drawing sends, in order: position points at three
// floats, texCoord at two or is null when the corner keeps the previous coordinate. A triangle with
// a position number out of range is left out whole, so the triangles after it stay in step.
template <typename Visit>
void forEachDrawnCorner(const ObjStruct& mesh, Visit visit)
{
    const std::size_t cornerCount = std::min(mesh.vertexIndices.size(), mesh.texCoordIndices.size());
    for (std::size_t face = 0; face + 3 <= cornerCount; face += 3) {
        bool complete = true;
        for (std::size_t s = face; s < face + 3; ++s) {
            complete = complete && numberInRange(mesh.vertexIndices[s], 3, mesh.vertices.size());
        }
        if (!complete) {
            continue;
        }
        for (std::size_t s = face; s < face + 3; ++s) {
            const int j = mesh.texCoordIndices[s];
            const std::size_t k = static_cast<std::size_t>(mesh.vertexIndices[s]);
            const float* texCoord = numberInRange(j, 2, mesh.texCoords.size())
                                        ? &mesh.texCoords[2 * static_cast<std::size_t>(j) - 2]
                                        : nullptr;
            visit(texCoord, &mesh.vertices[3 * k - 3]);
        }
    }
}

}  // namespace Wavorin
