// Process entry: window, callbacks, fixed GL state, loading, then the freeglut main loop.
#include "app/frame.h"
#include "app/input.h"
#include "app/startup.h"
#include "audio/sound.h"
#include "render/scene.h"

#include <GL/freeglut.h>

int main(int argc, char** argv)
{
    // Double-buffered RGBA with depth, stencil (the mirror) and multisampling, chosen before glutInit.
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL | GLUT_MULTISAMPLE);
    glutInit(&argc, argv);
    // Without a window manager full screen keeps the window's position, which is (1, 1) by default.
    glutInitWindowPosition(0, 0);
    glutCreateWindow("Reefward");
    // Full screen from the top-left corner makes window and screen pointer coordinates the same.
    glutFullScreen();

    glutKeyboardFunc(onKeyDown);
    glutKeyboardUpFunc(onKeyUp);
    glutSpecialFunc(onSpecialKey);
    glutMouseFunc(onMouse);
    glutPositionFunc(onWindowMoved);
    glutWindowStatusFunc(onWindowStatus);
    glutReshapeFunc(onReshape);
    glutDisplayFunc(onDisplay);
    glutTimerFunc(1, onTimer, 1);

    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glutSetCursor(GLUT_CURSOR_NONE);
    glutSetKeyRepeat(GLUT_KEY_REPEAT_OFF);

    loadResources();
    // Without a sound device the game says so once and plays on silently.
    startSound();

    // The loaders leave GL_DECAL; the game starts from GL_REPLACE and each pass sets what it needs.
    glEnable(GL_TEXTURE_2D);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // The scene pass sets the clear colour only after the first clear: without this the first frame is black.
    useWaterAsClearColour();

    glutMainLoop();
    return 0;
}
