// What the geometry path's GL files share: GL's view and pass state read for the decisions, the
// spheres' shapes, and client-side arrays.
#pragma once

#include "render/geometry.h"
#include "render/occlusion.h"
#include "render/pass_decisions.h"

#include <GL/gl.h>

// The clip volume of the matrices in force now, within the region the frame can still draw to.
ClipVolume currentClipVolume();
// The matrices, viewport, depth range and depth bits in force now.
OcclusionView currentOcclusionView();
// The pass's state as the hidden-sphere rule reads it.
PassState currentPassState();
// The quadric's sphere of that size, made once.
const QuadricSphere& cachedSphere(float radius, int slices, int stacks);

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
