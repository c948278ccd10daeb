// Triangle mesh building helpers and the OBJ writer of the asset generator.
#include "mesh_builder.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <stdexcept>

// Meshes keep positions and texture coordinates in separate lists, and faces refer to both by
// index. A shape is built by adding points, keeping the returned indices and joining them into
// faces; append then merges parts that were built on their own. Corner order carries the facing,
// which faceNormal and signedVolume read and addTriangle chooses.
Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double length(Vec3 a) { return std::sqrt(dot(a, a)); }
Vec3 normalized(Vec3 a) {
    double l = length(a);
    // A zero vector has no direction, so straight up stands in and the division by zero is
    // avoided.
    return l > 0 ? a * (1.0 / l) : Vec3{0, 1, 0};
}

int Mesh::addPosition(Vec3 p) {
    positions.push_back(p);
    return static_cast<int>(positions.size()) - 1;
}

int Mesh::addTexCoord(Vec2 t) {
    texCoords.push_back(t);
    return static_cast<int>(texCoords.size()) - 1;
}

// Indices are not checked. The front is the side from which a, b, c run counter-clockwise.
void Mesh::addFace(Corner a, Corner b, Corner c) { faces.push_back({a, b, c}); }

void Mesh::addTriangle(Vec3 a, Vec3 b, Vec3 c, Vec2 ta, Vec2 tb, Vec2 tc, Vec3 outward) {
    Corner ca{addPosition(a), addTexCoord(ta)};
    Corner cb{addPosition(b), addTexCoord(tb)};
    Corner cc{addPosition(c), addTexCoord(tc)};
    // Swapping whole corners keeps each texture coordinate with its position. With b - a along +x
    // and c - a along +y the normal is +z, so an outward of -z swaps b and c.
    if (dot(cross(b - a, c - a), outward) >= 0)
        addFace(ca, cb, cc);
    else
        addFace(ca, cc, cb);
}

void Mesh::addBackFaces() {
    // The count is fixed beforehand because the loop grows faces; testing the live size would
    // never end.
    size_t count = faces.size();
    for (size_t i = 0; i < count; ++i) {
        auto f = faces[i];
        addFace(f[0], f[2], f[1]);
    }
}

void Mesh::append(const Mesh& other) {
    // Both bases are read before the lists grow. With 10 positions present, corner 0 of the other
    // mesh becomes 10. The other mesh must not be this one, as a vector cannot insert its own
    // range.
    int positionBase = static_cast<int>(positions.size());
    int texCoordBase = static_cast<int>(texCoords.size());
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    texCoords.insert(texCoords.end(), other.texCoords.begin(), other.texCoords.end());
    for (const auto& f : other.faces) {
        std::array<Corner, 3> shifted = f;
        for (auto& c : shifted) {
            c.position += positionBase;
            c.texCoord += texCoordBase;
        }
        faces.push_back(shifted);
    }
}

Vec3 bakedLightDirection() { return normalized({0.45, 1.0, 0.2}); }

double bakedShade(Vec3 normal) {
    // Surfaces turned away from the light stop at 0 and keep the 0.38 floor; one facing it reaches
    // 1.0, and one facing straight up gets about 0.94.
    double lambert = std::max(0.0, dot(normalized(normal), bakedLightDirection()));
    return 0.38 + 0.62 * lambert;
}

// The result is not unit length: it is twice the triangle's area, and zero for a degenerate face.
Vec3 faceNormal(const Mesh& mesh, const std::array<Corner, 3>& face) {
    Vec3 a = mesh.positions[face[0].position];
    Vec3 b = mesh.positions[face[1].position];
    Vec3 c = mesh.positions[face[2].position];
    return cross(b - a, c - a);
}

double signedVolume(const Mesh& mesh) {
    double volume = 0;
    for (const auto& f : mesh.faces) {
        Vec3 a = mesh.positions[f[0].position];
        Vec3 b = mesh.positions[f[1].position];
        Vec3 c = mesh.positions[f[2].position];
        // Each face forms a tetrahedron with the origin. Where the mesh is closed, the parts
        // outside it cancel, so its position does not matter.
        volume += dot(a, cross(b, c)) / 6.0;
    }
    return volume;
}

// Prints "prefix a b ...", with -0.0000 as 0.0000 so the files do not depend on the sign of
// tiny rounding residues.
static void printLine(std::FILE* out, const char* prefix, std::initializer_list<double> values, int decimals) {
    std::fputs(prefix, out);
    for (double value : values) {
        char text[32];
        std::snprintf(text, sizeof text, " %.*f", decimals, value);
        std::string s = text;
        // Text made only of these characters is a zero, and s[1] is the sign after the leading
        // space. " -0.0000" loses its minus, while " -0.0300" contains a 3 and keeps it.
        if (s.find_first_not_of(" -0.") == std::string::npos && s[1] == '-') s.erase(1, 1);
        std::fputs(s.c_str(), out);
    }
    std::fputc('\n', out);
}

void writeObj(const Mesh& mesh, const std::string& path, const std::string& header) {
    // Binary mode keeps line ends as a single newline on Windows too.
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) throw std::runtime_error("cannot write " + path);
    std::fprintf(out, "# %s\n# %zu positions, %zu texture coordinates, %zu triangles\n", header.c_str(),
                 mesh.positions.size(), mesh.texCoords.size(), mesh.faces.size());
    for (const auto& p : mesh.positions) printLine(out, "v", {p.x, p.y, p.z}, 4);
    for (const auto& t : mesh.texCoords) printLine(out, "vt", {t.u, t.v}, 5);
    // OBJ numbers start at 1, hence the added one.
    for (const auto& f : mesh.faces)
        std::fprintf(out, "f %d/%d %d/%d %d/%d\n", f[0].position + 1, f[0].texCoord + 1, f[1].position + 1,
                     f[1].texCoord + 1, f[2].position + 1, f[2].texCoord + 1);
    if (std::fclose(out) != 0) throw std::runtime_error("cannot finish " + path);
}
