// Opens one GLUT window (a real GL context on the current display) before the GL tests run.
#include "app/startup.h"
#include "gl/gl_test_window.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "gl_tests need an X display (run under Xvfb)\n");
        return 1;
    }
    // As the game does, before its window opens.
    loadMeshesAndBuildPyramid();
    // The game's own multisampled visual on request; single-sample otherwise.
    const bool multisample = std::getenv("REEFWARD_GL_TESTS_MULTISAMPLE") != nullptr;
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL | (multisample ? GLUT_MULTISAMPLE : 0u));
    glutInitWindowSize(testWindowWidth, testWindowHeight);
    glutInitWindowPosition(0, 0);
    glutInit(&argc, argv);
    glutCreateWindow("Reefward tests");
    glutDisplayFunc([] {});
    // A run meant for another renderer must not pass on a silent fall-back to the default one.
    if (const char* wanted = std::getenv("REEFWARD_GL_TESTS_RENDERER")) {
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        if (renderer == nullptr || std::strncmp(renderer, wanted, std::strlen(wanted)) != 0) {
            std::fprintf(stderr, "gl_tests: the renderer is %s, not %s\n", renderer ? renderer : "unknown", wanted);
            return 1;
        }
        std::printf("gl_tests on %s\n", renderer);
    }
    // Let the window map so pointer queries and pixel reads see it.
    for (int i = 0; i < 20; ++i) glutMainLoopEvent();
    return RUN_ALL_TESTS();
}
