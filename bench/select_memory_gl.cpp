// Resident memory across GL selection frames of bare spheres: tells whether memory that grows with
// every pick belongs to the GL library rather than to the game, and whether the way the vertices are
// sent (glBegin/glEnd inside the quadric, or client-side vertex arrays) decides it.
#include "process_usage.h"
#include "render/geometry.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// The quadric's own sphere as client-side arrays with no buffer object bound.
void arraySphere(const QuadricSphere& sphere)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, sphere.positions.data());
    for (const SpherePiece& piece : sphere.pieces)
        glDrawArrays(piece.kind == SpherePiece::fan ? GL_TRIANGLE_FAN : GL_QUAD_STRIP, piece.first, piece.count);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// One selection frame like a pick: a one-pixel pick region and three passes of the pyramid's spheres.
int selectionFrame(GLUquadric* quadric, const QuadricSphere* arrays)
{
    GLuint buffer[64] = {};
    glSelectBuffer(64, buffer);
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPickMatrix(viewport[2] / 2.0, viewport[3] / 2.0, 1.0, 1.0, viewport);
    gluPerspective(60.0, 1.0, 0.0001, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 2.0, 12.0, 4.5, 2.0, 4.5, 0.0, 1.0, 0.0);
    for (int pass = 0; pass < 3; ++pass)
        for (int i = 0; i < 385; ++i) {
            glPushMatrix();
            glTranslatef(static_cast<float>(i % 10), static_cast<float>(i / 100) * 0.5f, static_cast<float>(i / 10 % 10));
            if (arrays != nullptr)
                arraySphere(*arrays);
            else
                gluSphere(quadric, 0.5, 10, 10);
            glPopMatrix();
        }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    return glRenderMode(GL_RENDER);
}
}  // namespace

int main(int argc, char** argv)
{
    int frames = 100;
    bool useArrays = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--arrays") == 0)
            useArrays = true;
        else
            frames = std::max(1, std::atoi(argv[i]));
    }
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
    glutInit(&argc, argv);
    glutInitWindowSize(1280, 720);
    glutCreateWindow("select memory");
    glEnable(GL_DEPTH_TEST);
    GLUquadric* quadric = gluNewQuadric();
    const QuadricSphere sphere = quadricSphere(0.5f, 10, 10);
    const QuadricSphere* arrays = useArrays ? &sphere : nullptr;

    selectionFrame(quadric, arrays);
    const long before = residentKilobytes();
    for (int i = 1; i <= frames; ++i) {
        selectionFrame(quadric, arrays);
        if (i % (frames / 5 > 0 ? frames / 5 : 1) == 0) std::printf("%5d selection frames: %8ld kB\n", i, residentKilobytes());
    }
    const long after = residentKilobytes();
    gluDeleteQuadric(quadric);
    std::printf("renderer %s, %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    std::printf("spheres sent %s\n", useArrays ? "as client-side vertex arrays" : "by gluSphere (glBegin/glEnd)");
    std::printf("growth: %ld kB over %d selection frames, %.1f kB per frame\n", after - before, frames,
                static_cast<double>(after - before) / frames);
    return 0;
}
