// Sends every mesh, sphere, particle and the mirror quad to GL, skipping what cannot reach a pixel.
#include "render/geometry.h"

#include "assets/obj_struct.h"
#include "render/occlusion.h"
#include "render/selection.h"

#include <GL/gl.h>
#include <GL/glext.h>  // multisample coverage: not in the GL 1.1 header Windows has
#include <GL/glu.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace {
// Triangles of a mesh tested together: small enough to drop the hidden parts of the terrain,
// large enough that the tests cost little beside the vertices.
constexpr std::size_t trianglesPerRun = 8;

// The clip volume of the matrices in force now, within the region the frame can still draw to.
ClipVolume currentClipVolume()
{
    float projection[16], modelview[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    return clipVolumeOf(projection, modelview, drawableRegion);
}

// Client-side arrays with no buffer object: unlike glBegin/glEnd, they leave no vertex memory behind
// in feedback frames. The client state is pushed and popped, so no array setting outlives the
// drawing.
struct ClientArrays {
    explicit ClientArrays(const float* positions)
    {
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, positions);
    }
    ~ClientArrays() { glPopClientAttrib(); }
    ClientArrays(const ClientArrays&) = delete;
    ClientArrays& operator=(const ClientArrays&) = delete;

    void normals(const float* values)
    {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, values);
    }
    void texCoords(const float* values, int components)
    {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(components, GL_FLOAT, 0, values);
    }
};

GLUquadric* sharedQuadric()
{
    // Every sphere of every pass shares it: quadric objects must not pile up frame after frame.
    static GLUquadric* const quadric = gluNewQuadric();
    return quadric;
}

const QuadricSphere& cachedSphere(float radius, int slices, int stacks)
{
    static std::vector<std::unique_ptr<QuadricSphere>> spheres;
    for (const auto& sphere : spheres)
        if (sphere->radius == radius && sphere->slices == slices && sphere->stacks == stacks) return *sphere;
    // Bubbles use two radii (0.5 and 0 once the pyramid is cleared); keep the list short anyway.
    if (spheres.size() >= 8) spheres.erase(spheres.begin());
    spheres.push_back(std::make_unique<QuadricSphere>(quadricSphere(radius, slices, stacks)));
    return *spheres.back();
}

// How a pass may leave out spheres hidden behind others. A depth-writing pass of opaque filled faces
// ends with the same picture without them, as each of their samples is won by a nearer fragment
// whatever the order; a pass that keeps only fragments at the depth already stored draws nothing
// of them, as the depth-writing pass stored something nearer there.
enum class DepthUse { none, writes, matches };

// Only a pass that draws to the screen may leave anything out: a pick counts every primitive.
bool drawsToScreen() { return !pickFrame; }

DepthUse depthUseOfPass()
{
    if (!exactDrawing || !leaveOutHidden || sendNoVertices || !drawsToScreen()) return DepthUse::none;
    if (!glIsEnabled(GL_DEPTH_TEST) || glIsEnabled(GL_STENCIL_TEST) || glIsEnabled(GL_POLYGON_OFFSET_FILL))
        return DepthUse::none;
    GLint depthFunc = GL_LESS;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    if (depthFunc == GL_EQUAL) return DepthUse::matches;
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    if ((depthFunc != GL_LESS && depthFunc != GL_LEQUAL) || !depthWrites) return DepthUse::none;
    if (glIsEnabled(GL_BLEND) || glIsEnabled(GL_ALPHA_TEST) || glIsEnabled(GL_SAMPLE_ALPHA_TO_COVERAGE) ||
        glIsEnabled(GL_SAMPLE_COVERAGE))
        return DepthUse::none;
    GLint polygonMode[2] = {GL_FILL, GL_FILL};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    if (polygonMode[0] != GL_FILL || polygonMode[1] != GL_FILL) return DepthUse::none;
    if (glIsEnabled(GL_CULL_FACE)) {
        GLint cullMode = GL_BACK, frontFace = GL_CCW;
        glGetIntegerv(GL_CULL_FACE_MODE, &cullMode);
        glGetIntegerv(GL_FRONT_FACE, &frontFace);
        if (cullMode != GL_BACK || frontFace != GL_CCW) return DepthUse::none;
    }
    return DepthUse::writes;
}

OcclusionView currentOcclusionView()
{
    OcclusionView view;
    glGetFloatv(GL_PROJECTION_MATRIX, view.projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, view.modelview);
    glGetIntegerv(GL_VIEWPORT, view.viewport);
    GLdouble range[2] = {0.0, 1.0};
    glGetDoublev(GL_DEPTH_RANGE, range);
    view.depthNear = range[0];
    view.depthFar = range[1];
    GLint bits = 24;
    glGetIntegerv(GL_DEPTH_BITS, &bits);
    view.depthBits = bits;
    return view;
}

bool sameView(const OcclusionView& a, const OcclusionView& b)
{
    return std::memcmp(a.projection, b.projection, sizeof a.projection) == 0 &&
           std::memcmp(a.modelview, b.modelview, sizeof a.modelview) == 0 &&
           std::memcmp(a.viewport, b.viewport, sizeof a.viewport) == 0 && a.depthNear == b.depthNear &&
           a.depthFar == b.depthFar && a.depthBits == b.depthBits;
}

// The sphere's fans and strips as the pick frame's triangles.
void selectSphere(const QuadricSphere& sphere)
{
    selectTriangles(pickRecords, currentSelectionTransform(), sphere.positions.data(), sphereTriangles(sphere));
}

void sendSphereArrays(const QuadricSphere& sphere)
{
    ClientArrays arrays(sphere.positions.data());
    arrays.normals(sphere.normals.data());
    for (const SpherePiece& piece : sphere.pieces)
        glDrawArrays(piece.kind == SpherePiece::fan ? GL_TRIANGLE_FAN : GL_QUAD_STRIP, piece.first, piece.count);
}

void sendMeshImmediately(const Wavorin::ObjStruct& mesh, float scale)
{
    glBegin(GL_TRIANGLES);
    forEachDrawnCorner(mesh, [scale](const float* texCoord, const float* position) {
        if (texCoord != nullptr) glTexCoord2f(scale * texCoord[0], scale * texCoord[1]);
        glVertex3f(scale * position[0], scale * position[1], scale * position[2]);
    });
    glEnd();
}

// A mesh's drawn corners folded onto the distinct (position, texture coordinate) pairs they use,
// so shared vertices are transformed and lit once. Built once per mesh structure; the positions
// are read anew at every draw, as the trapdoor moves its own.
struct MeshIndex {
    std::vector<int> vertexIndices, texCoordIndices;  // what it was built from
    std::size_t vertexFloats = 0, texCoordFloats = 0;
    std::vector<int> position;   // per distinct vertex: its first float in `vertices`
    std::vector<int> texCoord;   // per distinct vertex: its first float in `texCoords`, or -1 for the
                                 // coordinate GL holds when the mesh starts
    std::vector<GLuint> corners; // per drawn corner, in order: its distinct vertex

    bool builtFrom(const Wavorin::ObjStruct& mesh) const
    {
        return vertexFloats == mesh.vertices.size() && texCoordFloats == mesh.texCoords.size() &&
               vertexIndices == mesh.vertexIndices && texCoordIndices == mesh.texCoordIndices;
    }

    void build(const Wavorin::ObjStruct& mesh)
    {
        vertexIndices = mesh.vertexIndices;
        texCoordIndices = mesh.texCoordIndices;
        vertexFloats = mesh.vertices.size();
        texCoordFloats = mesh.texCoords.size();
        position.clear();
        texCoord.clear();
        corners.clear();
        std::unordered_map<long long, GLuint> distinct;
        int carried = -1;  // a corner without a coordinate keeps the previous corner's
        forEachDrawnCorner(mesh, [&](const float* texCoordOf, const float* positionOf) {
            if (texCoordOf != nullptr) carried = static_cast<int>(texCoordOf - mesh.texCoords.data());
            const int at = static_cast<int>(positionOf - mesh.vertices.data());
            const long long key = static_cast<long long>(at) * (static_cast<long long>(texCoordFloats) + 1) + carried + 1;
            const auto found = distinct.emplace(key, static_cast<GLuint>(position.size()));
            if (found.second) {
                position.push_back(at);
                texCoord.push_back(carried);
            }
            corners.push_back(found.first->second);
        });
    }
};

const MeshIndex& indexOf(const Wavorin::ObjStruct& mesh)
{
    static std::unordered_map<const Wavorin::ObjStruct*, MeshIndex> indices;
    // Meshes made and dropped (as tests do) must not pile up.
    if (indices.size() > 64) indices.clear();
    MeshIndex& index = indices[&mesh];
    if (!index.builtFrom(mesh)) index.build(mesh);
    return index;
}

// The corner numbers of the runs of triangles that can reach a pixel; none when the whole mesh cannot.
const std::vector<GLuint>& visibleCorners(const MeshIndex& index, const std::vector<float>& positions)
{
    static std::vector<GLuint> visible;
    visible.clear();
    if (index.corners.empty() || sendNoVertices) return visible;
    const auto bounds = [&](std::size_t first, std::size_t end, float low[3], float high[3]) {
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = positions[3 * index.corners[first] + axis];
            high[axis] = low[axis];
        }
        for (std::size_t corner = first; corner < end; ++corner) {
            for (int axis = 0; axis < 3; ++axis) {
                low[axis] = std::min(low[axis], positions[3 * index.corners[corner] + axis]);
                high[axis] = std::max(high[axis], positions[3 * index.corners[corner] + axis]);
            }
        }
    };
    const ClipVolume volume = currentClipVolume();
    float low[3], high[3];
    const std::size_t count = index.corners.size();
    bounds(0, count, low, high);
    if (boxOutside(volume, low, high)) return visible;
    const std::size_t cornersPerRun = 3 * trianglesPerRun;
    for (std::size_t first = 0; first < count; first += cornersPerRun) {
        const std::size_t end = std::min(first + cornersPerRun, count);
        bounds(first, end, low, high);
        if (!boxOutside(volume, low, high))
            visible.insert(visible.end(), index.corners.begin() + static_cast<std::ptrdiff_t>(first),
                           index.corners.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return visible;
}
}  // namespace

void sendSphere(float radius, int slices, int stacks)
{
    const QuadricSphere& sphere = cachedSphere(radius, slices, stacks);
    if (pickFrame) {
        const float centre[3] = {0.0f, 0.0f, 0.0f};
        if (!exactDrawing || !sphereOutside(currentClipVolume(), centre, radius)) selectSphere(sphere);
        glNormal3fv(sphere.lastNormal);
        return;
    }
    if (!exactDrawing || sphere.pieces.empty()) {
        gluSphere(sharedQuadric(), radius, slices, stacks);
        return;
    }
    const float centre[3] = {0.0f, 0.0f, 0.0f};
    if (!sendNoVertices && !sphereOutside(currentClipVolume(), centre, radius)) sendSphereArrays(sphere);
    glNormal3fv(sphere.lastNormal);
}

const std::vector<bool>& hiddenSpheres(const std::vector<float>& centres, float radius, int slices, int stacks)
{
    // The last depth-writing pass's answer, kept for the depth-matching pass that follows it.
    static struct {
        bool valid = false;
        OcclusionView view;
        std::vector<float> centres;
        float radius = 0.0f;
        int slices = 0, stacks = 0;
        std::vector<bool> hidden;
    } written;
    static std::vector<bool> noneHidden;
    noneHidden.assign(centres.size() / 3, false);
    const DepthUse use = depthUseOfPass();
    if (use == DepthUse::none) {
        written.valid = false;
        return noneHidden;
    }
    const OcclusionView view = currentOcclusionView();
    if (use == DepthUse::matches) {
        const bool same = written.valid && sameView(view, written.view) && centres == written.centres &&
                          radius == written.radius && slices == written.slices && stacks == written.stacks;
        return same ? written.hidden : noneHidden;
    }
    findHiddenSpheres(view, centres, cachedSphere(radius, slices, stacks), written.hidden);
    written.valid = true;
    written.view = view;
    written.centres = centres;
    written.radius = radius;
    written.slices = slices;
    written.stacks = stacks;
    return written.hidden;
}

void skipSphere(float radius, int slices, int stacks) { glNormal3fv(cachedSphere(radius, slices, stacks).lastNormal); }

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
    const std::vector<GLuint>& visible = exactDrawing ? visibleCorners(index, positions) : index.corners;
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

void sendPoints(const std::vector<float>& positions)
{
    if (pickFrame) {
        selectPoints(pickRecords, currentSelectionTransform(), positions.data(), static_cast<int>(positions.size() / 3));
        return;
    }
    if (!exactDrawing) {
        glBegin(GL_POINTS);
        for (std::size_t i = 0; i + 3 <= positions.size(); i += 3) glVertex3fv(&positions[i]);
        glEnd();
        return;
    }
    // A sprite reaches at most half its size beyond its centre: only one farther off screen than
    // that, or beyond the near or far plane, can be left out.
    GLfloat size = 1.0f;
    glGetFloatv(GL_POINT_SIZE, &size);
    int viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    float projection[16], modelview[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    const ClipVolume volume = clipVolumeOf(projection, modelview, spriteRegion(size, viewport));
    static std::vector<float> kept;
    kept.clear();
    for (std::size_t i = 0; i + 3 <= positions.size(); i += 3)
        if (!pointOutside(volume, &positions[i])) kept.insert(kept.end(), &positions[i], &positions[i + 3]);
    if (kept.empty()) return;
    ClientArrays arrays(kept.data());
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(kept.size() / 3));
}

void sendQuad(const float texCoords[4][2], const float corners[4][3])
{
    float low[3], high[3];
    for (int axis = 0; axis < 3; ++axis) {
        low[axis] = std::min({corners[0][axis], corners[1][axis], corners[2][axis], corners[3][axis]});
        high[axis] = std::max({corners[0][axis], corners[1][axis], corners[2][axis], corners[3][axis]});
    }
    const bool mayShow = !exactDrawing || (!sendNoVertices && !boxOutside(currentClipVolume(), low, high));
    if (pickFrame) {
        if (mayShow) {
            static std::vector<SelectionTriangle> triangles;
            triangles.clear();
            appendQuads(triangles, 0, 4);
            selectTriangles(pickRecords, currentSelectionTransform(), &corners[0][0], triangles);
        }
        glTexCoord2fv(texCoords[3]);
        return;
    }
    if (!mayShow) {
        glTexCoord2fv(texCoords[3]);
        return;
    }
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        glTexCoord2fv(texCoords[i]);
        glVertex3fv(corners[i]);
    }
    glEnd();
}

QuadLimit limitDrawingToQuad(const float corners[4][3])
{
    QuadLimit limit;
    // The stencil does not bound a pick's hits, so nothing may be limited in the pick frame.
    if (!exactDrawing || pickFrame) return limit;
    float projection[16], modelview[16];
    int viewport[4];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLint cullMode = GL_BACK, frontFace = GL_CCW;
    glGetIntegerv(GL_CULL_FACE_MODE, &cullMode);
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
    const bool backFacesCulled = glIsEnabled(GL_CULL_FACE) && cullMode == GL_BACK && frontFace == GL_CCW;
    const MirrorWindow window = mirrorWindow(projection, modelview, viewport, corners, backFacesCulled);

    limit.applied = true;
    limit.region = drawableRegion;
    limit.noVertices = sendNoVertices;
    if (!window.visible) {
        sendNoVertices = true;
        return limit;
    }
    if (!window.scissor) return limit;
    limit.scissorWasOn = glIsEnabled(GL_SCISSOR_TEST);
    glGetIntegerv(GL_SCISSOR_BOX, limit.scissorBox);
    glScissor(window.x, window.y, window.width, window.height);
    glEnable(GL_SCISSOR_TEST);
    drawableRegion = regionOf(window, viewport);
    limit.scissored = true;
    return limit;
}

void endQuadLimit(const QuadLimit& limit)
{
    if (!limit.applied) return;
    if (limit.scissored) {
        glScissor(limit.scissorBox[0], limit.scissorBox[1], limit.scissorBox[2], limit.scissorBox[3]);
        if (!limit.scissorWasOn) glDisable(GL_SCISSOR_TEST);
    }
    drawableRegion = limit.region;
    sendNoVertices = limit.noVertices;
}
