// Triangle meshes as the generator builds them, and their OBJ output.
#pragma once

#include <array>
#include <string>
#include <vector>

struct Vec3 {
    double x = 0, y = 0, z = 0;
};
Vec3 operator+(Vec3 a, Vec3 b);
Vec3 operator-(Vec3 a, Vec3 b);
Vec3 operator*(Vec3 a, double s);
double dot(Vec3 a, Vec3 b);
Vec3 cross(Vec3 a, Vec3 b);
double length(Vec3 a);
Vec3 normalized(Vec3 a);

struct Vec2 {
    double u = 0, v = 0;
};

// One face corner: 0-based position and texture-coordinate numbers.
struct Corner {
    int position;
    int texCoord;
};

struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec2> texCoords;
    std::vector<std::array<Corner, 3>> faces;

    int addPosition(Vec3 p);
    int addTexCoord(Vec2 t);
    void addFace(Corner a, Corner b, Corner c);
    // A triangle with one texture coordinate per corner, wound so its normal points along outward.
    void addTriangle(Vec3 a, Vec3 b, Vec3 c, Vec2 ta, Vec2 tb, Vec2 tc, Vec3 outward);
    // Adds every face a second time with the opposite winding, for sheets seen from both sides.
    void addBackFaces();
    void append(const Mesh& other);
};

// Light direction the baked shading of every texture and mesh assumes: from above, a little from +x.
Vec3 bakedLightDirection();
// Lambert term of that light plus an ambient floor, 0..1.
double bakedShade(Vec3 normal);

Vec3 faceNormal(const Mesh& mesh, const std::array<Corner, 3>& face);
// Sum of the signed tetrahedron volumes: positive for a closed mesh wound outward.
double signedVolume(const Mesh& mesh);

// Writes positions, texture coordinates and "f a/b c/d e/f" faces with fixed precision.
void writeObj(const Mesh& mesh, const std::string& path, const std::string& header);
