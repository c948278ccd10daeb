// Sends every mesh, sphere, particle and the mirror quad to GL, skipping what cannot reach a pixel.
#include "render/geometry.h"

#include "assets/obj_struct.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <memory>

namespace {
// Triangles of a mesh tested together: small enough to drop the hidden parts of the terrain,
// large enough that the tests cost little beside the vertices.
constexpr std::size_t trianglesPerRun = 48;

bool rendering()
{
    GLint mode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    return mode == GL_RENDER;
}

// The clip volume of the matrices in force now, within the region the frame can still draw to.
ClipVolume currentClipVolume()
{
    float projection[16], modelview[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    return clipVolumeOf(projection, modelview, drawableRegion);
}

// Client arrays, no buffer object: selection and feedback frames keep no vertex memory this way.
// The client state is pushed and popped, so no array setting outlives the call.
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

// The corners a mesh draws, scaled, in drawing order.
struct MeshCorners {
    std::vector<float> positions;    // x, y, z
    std::vector<float> texCoords;    // s, t; meaningful where hasTexCoord
    std::vector<unsigned char> hasTexCoord;

    void gather(const Wavorin::ObjStruct& mesh, float scale)
    {
        positions.clear();
        texCoords.clear();
        hasTexCoord.clear();
        forEachDrawnCorner(mesh, [this, scale](const float* texCoord, const float* position) {
            positions.insert(positions.end(), {scale * position[0], scale * position[1], scale * position[2]});
            hasTexCoord.push_back(texCoord != nullptr ? 1 : 0);
            if (texCoord != nullptr)
                texCoords.insert(texCoords.end(), {scale * texCoord[0], scale * texCoord[1]});
            else
                texCoords.insert(texCoords.end(), {0.0f, 0.0f});
        });
    }
    std::size_t count() const { return hasTexCoord.size(); }

    void bounds(std::size_t first, std::size_t end, float low[3], float high[3]) const
    {
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = positions[3 * first + axis];
            high[axis] = low[axis];
        }
        for (std::size_t corner = first; corner < end; ++corner) {
            for (int axis = 0; axis < 3; ++axis) {
                low[axis] = std::min(low[axis], positions[3 * corner + axis]);
                high[axis] = std::max(high[axis], positions[3 * corner + axis]);
            }
        }
    }
};

// Which runs of triangles can reach a pixel; false for all when the whole mesh cannot.
std::vector<bool>& visibleRuns(const MeshCorners& corners)
{
    static std::vector<bool> visible;
    const std::size_t cornersPerRun = 3 * trianglesPerRun;
    const std::size_t runs = (corners.count() + cornersPerRun - 1) / cornersPerRun;
    visible.assign(runs, false);
    if (runs == 0 || sendNoVertices) return visible;
    const ClipVolume volume = currentClipVolume();
    float low[3], high[3];
    corners.bounds(0, corners.count(), low, high);
    if (boxOutside(volume, low, high)) return visible;
    for (std::size_t run = 0; run < runs; ++run) {
        const std::size_t first = run * cornersPerRun;
        corners.bounds(first, std::min(first + cornersPerRun, corners.count()), low, high);
        visible[run] = !boxOutside(volume, low, high);
    }
    return visible;
}

// Immediate mode, leaving out the runs that cannot show. A corner without a texture coordinate
// takes the one its skipped predecessors would have left.
void sendVisibleRunsImmediately(const MeshCorners& corners, const std::vector<bool>& visible)
{
    const std::size_t cornersPerRun = 3 * trianglesPerRun;
    const float* owed = nullptr;  // the coordinate GL would hold had every corner been sent
    bool begun = false;
    for (std::size_t corner = 0; corner < corners.count(); ++corner) {
        const float* texCoord = corners.hasTexCoord[corner] ? &corners.texCoords[2 * corner] : nullptr;
        if (!visible[corner / cornersPerRun]) {
            if (texCoord != nullptr) owed = texCoord;
            continue;
        }
        if (!begun) {
            glBegin(GL_TRIANGLES);
            begun = true;
        }
        if (texCoord != nullptr) {
            glTexCoord2fv(texCoord);
            owed = nullptr;
        } else if (owed != nullptr) {
            glTexCoord2fv(owed);
            owed = nullptr;
        }
        glVertex3fv(&corners.positions[3 * corner]);
    }
    if (begun) glEnd();
    if (owed != nullptr) glTexCoord2fv(owed);
}

// Arrays of the runs that can show, each corner with the full texture coordinate GL would give it.
void sendVisibleRunsAsArrays(const MeshCorners& corners, const std::vector<bool>& visible)
{
    static std::vector<float> positions, texCoords;
    positions.clear();
    texCoords.clear();
    const std::size_t cornersPerRun = 3 * trianglesPerRun;
    float current[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, current);
    for (std::size_t corner = 0; corner < corners.count(); ++corner) {
        if (corners.hasTexCoord[corner]) {
            current[0] = corners.texCoords[2 * corner];
            current[1] = corners.texCoords[2 * corner + 1];
            current[2] = 0.0f;
            current[3] = 1.0f;
        }
        if (!visible[corner / cornersPerRun]) continue;
        positions.insert(positions.end(), &corners.positions[3 * corner], &corners.positions[3 * corner + 3]);
        texCoords.insert(texCoords.end(), current, current + 4);
    }
    if (!positions.empty()) {
        ClientArrays arrays(positions.data());
        arrays.texCoords(texCoords.data(), 4);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(positions.size() / 3));
    }
    glTexCoord4fv(current);
}
}  // namespace

void sendSphere(float radius, int slices, int stacks)
{
    const QuadricSphere& sphere = cachedSphere(radius, slices, stacks);
    if (!exactDrawing || sphere.pieces.empty()) {
        gluSphere(sharedQuadric(), radius, slices, stacks);
        return;
    }
    const float centre[3] = {0.0f, 0.0f, 0.0f};
    if (!sendNoVertices && !sphereOutside(currentClipVolume(), centre, radius)) {
        if (rendering()) {
            gluSphere(sharedQuadric(), radius, slices, stacks);
            return;
        }
        sendSphereArrays(sphere);
    }
    glNormal3fv(sphere.lastNormal);
}

void sendMeshTriangles(const Wavorin::ObjStruct& mesh, float scale)
{
    if (!exactDrawing) {
        sendMeshImmediately(mesh, scale);
        return;
    }
    static MeshCorners corners;
    corners.gather(mesh, scale);
    const std::vector<bool>& visible = visibleRuns(corners);
    if (rendering())
        sendVisibleRunsImmediately(corners, visible);
    else
        sendVisibleRunsAsArrays(corners, visible);
}

void sendPoints(const std::vector<float>& positions)
{
    if (!exactDrawing || rendering()) {
        glBegin(GL_POINTS);
        for (std::size_t i = 0; i + 3 <= positions.size(); i += 3) glVertex3fv(&positions[i]);
        glEnd();
        return;
    }
    if (positions.empty()) return;
    ClientArrays arrays(positions.data());
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(positions.size() / 3));
}

void sendQuad(const float texCoords[4][2], const float corners[4][3])
{
    const auto immediately = [&] {
        glBegin(GL_QUADS);
        for (int i = 0; i < 4; ++i) {
            glTexCoord2fv(texCoords[i]);
            glVertex3fv(corners[i]);
        }
        glEnd();
    };
    if (!exactDrawing) {
        immediately();
        return;
    }
    float low[3], high[3];
    for (int axis = 0; axis < 3; ++axis) {
        low[axis] = std::min({corners[0][axis], corners[1][axis], corners[2][axis], corners[3][axis]});
        high[axis] = std::max({corners[0][axis], corners[1][axis], corners[2][axis], corners[3][axis]});
    }
    if (!sendNoVertices && !boxOutside(currentClipVolume(), low, high)) {
        if (rendering()) {
            immediately();
            return;
        }
        ClientArrays arrays(&corners[0][0]);
        arrays.texCoords(&texCoords[0][0], 2);
        glDrawArrays(GL_QUADS, 0, 4);
    }
    glTexCoord2fv(texCoords[3]);
}

QuadLimit limitDrawingToQuad(const float corners[4][3])
{
    QuadLimit limit;
    // In selection mode the stencil does not bound the hits, so nothing may be limited there.
    if (!exactDrawing || !rendering()) return limit;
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
