// Which spheres of a pass are certainly hidden behind nearer ones, from the pass's own matrices:
// a coarse depth buffer of shapes that lie inside what the nearer spheres draw. Pure maths.
#pragma once

#include <vector>

struct QuadricSphere;

// How a pass maps object coordinates to the screen: GL's column-major matrices, the viewport
// (x, y, width, height), the depth range and the depth buffer's bits.
struct OcclusionView {
    float projection[16];
    float modelview[16];
    int viewport[4];
    double depthNear = 0.0, depthFar = 1.0;
    int depthBits = 24;
};

// The least distance from the centre to the plane of any of the sphere's faces: the ball of this
// radius lies inside the polyhedron that is drawn.
float inscribedRadius(const QuadricSphere& sphere);

// Spheres drawn as the closed convex polyhedron `sphere` (its vertices on a ball of its radius)
// about centres (x, y, z per sphere, in the modelview's object
// coordinates), opaque, depth-tested, outward faces counter-clockwise. hidden[i] is set only when
// every sample sphere i could reach is covered by some other sphere with a strictly nearer depth
// there, by more than depth-buffer rounding. Nothing is hidden unless the projection is a
// perspective, the modelview keeps lengths and handedness, the depth range runs forwards and there
// is a depth buffer.
void findHiddenSpheres(const OcclusionView& view, const std::vector<float>& centres, const QuadricSphere& sphere,
                       std::vector<bool>& hidden);
