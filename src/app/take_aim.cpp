// The pick's take rule without a frame: the pick's matrices built as GLU builds them, the bubble's
// sphere through the game's own hit records.
#include "app/take_aim.h"

#include "app/camera.h"
#include "app/picking.h"
#include "render/geometry.h"
#include "render/selection.h"

#include <cmath>

namespace {
// The mirrored scene: flipped in y after a shift up by 5, as the reflection pass draws it.
constexpr float mirrorShift = 5.0f;
// The pick is tested against the flat triangles of this mesh, not against an ideal sphere, so
// these counts decide where its edge lies.
constexpr int bubbleSlices = 10;
constexpr int bubbleStacks = 10;

void identity(float m[16])
{
    // Indices 0, 5, 10 and 15 are the diagonal of a 4 x 4 matrix.
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

// m = m x other, as glMultMatrix does.
void multiplyInto(float m[16], const float other[16])
{
    // The result needs its own array, because m is still being read while the product is formed.
    float product[16];
    multiplyMatrices(m, other, product);
    for (int i = 0; i < 16; ++i) m[i] = product[i];
}

// Matrices are stored by columns, so 12 to 14 hold the shift. It is multiplied on the right: the
// call made last acts first on a vertex.
void translate(float m[16], float x, float y, float z)
{
    float t[16];
    identity(t);
    t[12] = x;
    t[13] = y;
    t[14] = z;
    multiplyInto(m, t);
}

void scale(float m[16], float x, float y, float z)
{
    float s[16];
    identity(s);
    s[0] = x;
    s[5] = y;
    s[10] = z;
    multiplyInto(m, s);
}

// gluPickMatrix of a one-pixel region, then gluPerspective, on an identity projection.
void pickProjection(int x, int y, const int viewport[4], float m[16])
{
    identity(m);
    // Brings the chosen pixel to the origin, and the scale then stretches it over the clip range.
    // In an 800 x 600 window, pixel (400, 300) gives a shift of 0, while x = 0 gives 800, which
    // cancels the left edge's -1 x 800.
    translate(m, static_cast<float>(viewport[2] - 2.0 * (x - viewport[0])),
              static_cast<float>(viewport[3] - 2.0 * (y - viewport[1])), 0.0f);
    scale(m, static_cast<float>(viewport[2]), static_cast<float>(viewport[3]), 1.0f);
    const double radians = pickFieldOfView / 2.0 * 3.14159265358979323846 / 180.0;
    const double cotangent = std::cos(radians) / std::sin(radians);
    const double depth = pickFar - pickNear;
    float perspective[16] = {};
    perspective[0] = static_cast<float>(cotangent / pickAspect);
    perspective[5] = static_cast<float>(cotangent);
    perspective[10] = static_cast<float>(-(pickFar + pickNear) / depth);
    perspective[11] = -1.0f;
    // The tiny near plane crowds depths towards 1: a point 7.1 units ahead gets about 1 -
    // 0.000014, some 60000 steps below the top of a 32-bit range, which is the limit
    // recordTakesBubble compares with.
    perspective[14] = static_cast<float>(-2.0 * pickNear * pickFar / depth);
    multiplyInto(m, perspective);
}

void normalise(float v[3])
{
    const float r = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector stays zero instead of becoming NaN through a division by 0.
    if (r == 0.0f) return;
    for (int i = 0; i < 3; ++i) v[i] /= r;
}

// out must not be a or b, since both are still read after its first element is written.
void crossInto(const float a[3], const float b[3], float out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// gluLookAt on an identity modelview.
void lookAt(const Camera& camera, float m[16])
{
    float forward[3] = {camera.centre.x - camera.eye.x, camera.centre.y - camera.eye.y,
                        camera.centre.z - camera.eye.z};
    const float up[3] = {camera.up.x, camera.up.y, camera.up.z};
    float side[3], trueUp[3];
    normalise(forward);
    crossInto(forward, up, side);
    normalise(side);
    // The camera's up need not be at right angles to the view; this one is, and it already has
    // unit length because side and forward do.
    crossInto(side, forward, trueUp);
    float view[16];
    identity(view);
    for (int i = 0; i < 3; ++i) {
        // The three axes go into the rows, with forward negated because GL's eye looks down -z.
        view[4 * i] = side[i];
        view[4 * i + 1] = trueUp[i];
        view[4 * i + 2] = -forward[i];
    }
    identity(m);
    multiplyInto(m, view);
    translate(m, -camera.eye.x, -camera.eye.y, -camera.eye.z);
}

// One drawing of the bubble's sphere under modelview, as its own record.
PickOfBubble pickOfSphere(const float projection[16], const float modelview[16], const int viewport[4],
                          bool mirrored, bool outlines, const QuadricSphere& sphere)
{
    const float depthRange[2] = {0.0f, 1.0f};
    SelectionTransform transform = selectionTransformOf(projection, modelview, viewport, depthRange);
    // The mirror pass culls front faces: the flip has turned every winding round.
    transform.cullFront = mirrored;
    transform.cullBack = !mirrored;
    transform.frontLines = outlines;
    transform.backLines = outlines;
    HitRecords records;
    startRecords(records);
    loadName(records, static_cast<std::uint32_t>(bubbleSelectionName));
    selectTriangles(records, transform, sphere.positions.data(), sphereTriangles(sphere));
    PickOfBubble pick;
    // Covers both no hit (0) and records that did not fit (-1): neither flag is set.
    if (finishRecords(records) < 1) return pick;
    pick.meets = recordNamesBubble(records.words);
    pick.takes = recordTakesBubble(records.words);
    return pick;
}
}  // namespace

// Follows the pick frame's two drawings of the bubble, mirror first; a hit in either one counts.
// Nothing is drawn and no game state changes.
PickOfBubble pickOfBubble(const PickView& view, const CarryBubble& bubble, int x, int y)
{
    PickOfBubble pick;
    if (bubble.carried || bubble.radius <= 0.0f || view.width <= 0 || view.height <= 0) return pick;
    const int viewport[4] = {0, 0, view.width, view.height};
    float projection[16], modelview[16];
    pickProjection(x, y, viewport, projection);
    const QuadricSphere sphere = quadricSphere(bubble.radius, bubbleSlices, bubbleStacks);
    for (const bool mirrored : {true, false}) {
        // Rebuilt for each pass, or the mirror's flip would carry over into the plain scene.
        lookAt(view.camera, modelview);
        if (mirrored) {
            // The shift acts on a vertex before the flip, so y becomes -(y + 5): a bubble at
            // height 1 is mirrored at -6.
            scale(modelview, 1.0f, -1.0f, 1.0f);
            translate(modelview, 0.0f, mirrorShift, 0.0f);
        }
        translate(modelview, bubble.x, bubble.y, bubble.z);
        const PickOfBubble one = pickOfSphere(projection, modelview, viewport, mirrored, view.outlines, sphere);
        pick.meets = pick.meets || one.meets;
        pick.takes = pick.takes || one.takes;
    }
    return pick;
}

TakeAim takeAimOf(const PickView& view, const CarryBubble& bubble)
{
    const PickOfBubble pick = pickOfBubble(view, bubble, view.width / 2, view.height / 2);
    if (pick.takes) return TakeAim::takes;
    // A height of 0 must stop here, as the aspect below divides by it.
    if (bubble.carried || bubble.radius <= 0.0f || view.height <= 0) return TakeAim::none;
    if (pick.meets) return TakeAim::tooFar;
    // In view: in front of the near plane and within the picture's field of view.
    const Camera& looking = view.camera;
    const Vec3f forward = unit(minus(looking.centre, looking.eye));
    const Vec3f right = unit(cross(forward, looking.up));
    const Vec3f up = cross(right, forward);
    const Vec3f offset = minus(Vec3f{bubble.x, bubble.y, bubble.z}, looking.eye);
    // Distance along the view direction, not straight to the bubble; it is negative behind the
    // eye.
    const float depth = dot(offset, forward);
    if (depth <= viewNearPlane) return TakeAim::none;
    // Dividing by 360 halves the angle as well as turning it into radians. An angle of 60 degrees
    // would give 0.577, and 0.770 across an 800 x 600 window, so at depth 10 the centre could lie
    // 7.7 units to the side.
    const float tanY = std::tan(viewFieldOfViewDegrees * 3.14159265f / 360.0f);
    const float tanX = tanY * static_cast<float>(view.width) / static_cast<float>(view.height);
    const bool inPicture = std::fabs(dot(offset, right)) <= tanX * depth && std::fabs(dot(offset, up)) <= tanY * depth;
    return inPicture ? TakeAim::offAim : TakeAim::none;
}

const char* takeMissText(TakeAim aim)
{
    switch (aim) {
    case TakeAim::tooFar: return "Swim closer to take the bubble";
    case TakeAim::offAim: return "Aim the centre at the bubble to take it";
    case TakeAim::takes:
    case TakeAim::none: break;
    }
    return "";
}
