// What geometry can reach a pixel: clip-volume tests, the quadric sphere's own triangles, and the
// mirror's screen rectangle. Pure maths; geometry_gl.cpp sends the vertices.
#pragma once

#include "render/selection.h"

#include <vector>

namespace Wavorin {
struct ObjStruct;
}

// The region of normalised device coordinates that can still show anything: the whole [-1, 1]
// square, or less while a scissor rectangle limits drawing.
struct ScreenRegion {
    double left = -1.0, right = 1.0, bottom = -1.0, top = 1.0;
};

// Six planes in object coordinates, (a, b, c, d) with a·x + b·y + c·z + d >= 0 inside.
struct ClipVolume {
    double plane[6][4];
};

// The clip volume of GL's column-major projection and modelview matrices, narrowed to region.
ClipVolume clipVolumeOf(const float projection[16], const float modelview[16], const ScreenRegion& region);
// True only when the sphere lies wholly outside some plane, by more than rounding could explain.
bool sphereOutside(const ClipVolume& volume, const float centre[3], float radius);
// The same for the axis-aligned box from low to high.
bool boxOutside(const ClipVolume& volume, const float low[3], const float high[3]);
// The same for a point.
bool pointOutside(const ClipVolume& volume, const float point[3]);
// The whole screen widened on every side by what a point sprite of `size` pixels can reach beyond
// its centre, with a border of two pixels; viewport: x, y, width, height.
ScreenRegion spriteRegion(float size, const int viewport[4]);

// One primitive of the sphere, as the quadric sends it: a fan or a strip of quads over vertices
// first .. first + count - 1.
struct SpherePiece {
    enum Kind { fan, quadStrip } kind;
    int first, count;
};

// The sphere of GLU's quadric with filled faces, smooth outward normals and no texture coordinates:
// the same vertex positions in the same primitives, and the normal it leaves current.
struct QuadricSphere {
    float radius = 0.0f;
    int slices = 0, stacks = 0;
    std::vector<float> positions;  // x, y, z per vertex
    std::vector<float> normals;    // the normal sent with each vertex
    std::vector<SpherePiece> pieces;
    float lastNormal[3] = {0.0f, 0.0f, 0.0f};
};

QuadricSphere quadricSphere(float radius, int slices, int stacks);
// The triangles GL makes of the sphere's fans and strips, for the pick's hit records.
std::vector<SelectionTriangle> sphereTriangles(const QuadricSphere& sphere);

// Where the mirror quad can show, for the scissor of the mirrored scene.
struct MirrorWindow {
    bool visible;   // false: no pixel of the quad can be drawn (off screen, or a culled back face)
    bool scissor;   // true: x, y, width, height bound every pixel the quad can cover
    int x, y, width, height;
};

// corners: four x, y, z positions in object coordinates, counter-clockwise seen from the front.
// viewport: x, y, width, height. backFacesCulled: whether a quad seen from behind is dropped.
MirrorWindow mirrorWindow(const float projection[16], const float modelview[16], const int viewport[4],
                          const float corners[4][3], bool backFacesCulled);
// The normalised device region a window rectangle covers within the viewport.
ScreenRegion regionOf(const MirrorWindow& window, const int viewport[4]);

// The one way geometry reaches GL (geometry_gl.cpp). With exactDrawing on, a piece wholly outside
// the current clip volume sends no vertices but leaves the current normal and texture coordinate
// as its vertices would have; meshes (indexed over their distinct vertices), spheres and particles
// go out as vertex arrays. In the pick frame (selection.h) nothing is sent: what would be sent is
// added to the pick's hit records, and only the current normal and texture coordinate are set.
void sendSphere(float radius, int slices, int stacks);
// Which of these spheres (centres x, y, z in the current modelview's coordinates) this pass may
// leave out, certainly hidden behind the others; none unless the pass draws them to the screen
// depth-tested (render/occlusion.h). The pass that matches depths trusts what the depth-writing
// pass before it left, so it reuses that pass's answer for the same view and spheres.
const std::vector<bool>& hiddenSpheres(const std::vector<float>& centres, float radius, int slices, int stacks);
// A sphere left out: no vertices, but the current normal its vertices would have left.
void skipSphere(float radius, int slices, int stacks);
void sendMeshTriangles(const Wavorin::ObjStruct& mesh, float scale);
void sendPoints(const std::vector<float>& positions);
void sendQuad(const float texCoords[4][2], const float corners[4][3]);

// Around the mirrored scene: scissor it to where the quad can show, or send none of its vertices
// when the quad cannot show at all. Never in the pick frame; the returned state undoes it.
struct QuadLimit {
    bool applied = false;
    bool scissored = false;
    bool scissorWasOn = false;
    int scissorBox[4] = {0, 0, 0, 0};
    ScreenRegion region;
    bool noVertices = false;
};
QuadLimit limitDrawingToQuad(const float corners[4][3]);
void endQuadLimit(const QuadLimit& limit);
