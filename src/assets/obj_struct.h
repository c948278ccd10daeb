// The one mesh type: a triangle mesh read from an OBJ file, with an optional in-memory skin.
#pragma once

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

    // Out-of-range position numbers skip their triangle, out-of-range texture numbers their coordinate.
    bool draw(float scale) const;
    bool draw(float scale, int keepCallerTexture) const;

    bool hasSkin() const { return texturePath != nullptr && texturePath[0] != '-'; }
};

}  // namespace Wavorin
