// View-frustum planes from the projection and modelview matrices, and the sphere test against them.
#pragma once

// Planes in order right, left, bottom, top, far, near; each (nx, ny, nz, d), normal pointing inwards.
struct FrustumPlanes {
    float plane[6][4];
};

// Pure maths on GL's column-major matrices.
void computeFrustumPlanes(const float projection[16], const float modelview[16], FrustumPlanes& out);
// Reads the current GL matrices into frustumPlanes.
void extractFrustumPlanes();
// True when some plane puts the centre at a signed distance of at most -radius.
bool sphereOutsideFrustum(float x, float y, float z, float radius);
