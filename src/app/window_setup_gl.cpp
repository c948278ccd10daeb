// The game window's callbacks and start state, as the game's entry and the frame check set them up.
#include "app/window_setup.h"

#include "app/frame.h"
#include "app/input.h"
#include "render/scene.h"

#include <GL/freeglut.h>

void registerWindowCallbacks()
{
    glutKeyboardFunc(onKeyDown);
    glutKeyboardUpFunc(onKeyUp);
    glutSpecialFunc(onSpecialKey);
    glutMouseFunc(onMouse);
    glutPositionFunc(onWindowMoved);
    glutWindowStatusFunc(onWindowStatus);
    glutCloseFunc(onWindowClose);
    glutReshapeFunc(onReshape);
    glutDisplayFunc(onDisplay);
}

void setStartGlState()
{
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glutSetCursor(GLUT_CURSOR_NONE);
    glutSetKeyRepeat(GLUT_KEY_REPEAT_OFF);
}

void takeLoadedGlState()
{
    glEnable(GL_TEXTURE_2D);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // The scene pass sets the clear colour only after the first clear: without this the first frame is black.
    useWaterAsClearColour();
}
