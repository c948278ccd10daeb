// Whether blending reads the colour buffer as it is stored: the same blend over the same pixels,
// once right after they were drawn and once after drawing elsewhere on the screen, compared.
#include <GL/freeglut.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {
constexpr int windowSize = 640;
// The pixels compared: one corner square, filled with a gradient so they hold thousands of
// different colours, none of them exactly a stored 8-bit value.
constexpr int patch = 64;

void quad(float x0, float y0, float x1, float y1)
{
    glBegin(GL_QUADS);
    glColor3f(0.0f, 0.1f, 0.2f);
    glVertex2f(x0, y0);
    glColor3f(1.0f, 0.4f, 0.3f);
    glVertex2f(x1, y0);
    glColor3f(0.6f, 1.0f, 0.9f);
    glVertex2f(x1, y1);
    glColor3f(0.3f, 0.7f, 1.0f);
    glVertex2f(x0, y1);
    glEnd();
}

// The patch drawn, optionally the rest of the screen drawn, then the patch multiplied by a colour.
std::vector<unsigned char> blendedPatch(bool drawElsewhere)
{
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_BLEND);
    quad(0, 0, patch, patch);
    if (drawElsewhere) quad(patch, 0, windowSize, windowSize);
    glEnable(GL_BLEND);
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    glColor3f(0.5f, 0.7f, 0.9f);
    glBegin(GL_QUADS);
    glVertex2f(0, 0);
    glVertex2f(patch, 0);
    glVertex2f(patch, patch);
    glVertex2f(0, patch);
    glEnd();
    std::vector<unsigned char> pixels(3 * patch * patch);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, patch, patch, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}
}  // namespace

int main(int argc, char** argv)
{
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
    glutInitWindowSize(windowSize, windowSize);
    glutCreateWindow("blend_reload");
    glViewport(0, 0, windowSize, windowSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, windowSize, 0, windowSize, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DITHER);
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);

    const std::vector<unsigned char> alone = blendedPatch(false);
    const std::vector<unsigned char> afterElsewhere = blendedPatch(true);
    int differing = 0, largest = 0;
    for (int i = 0; i < patch * patch; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            const int d = alone[3 * i + c] - afterElsewhere[3 * i + c];
            worst = d > worst ? d : (-d > worst ? -d : worst);
        }
        differing += worst > 0 ? 1 : 0;
        largest = worst > largest ? worst : largest;
    }
    std::printf("renderer %s: %d of %d pixels differ (by up to %d) when the screen elsewhere was drawn "
                "between drawing them and blending over them\n",
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)), differing, patch * patch, largest);
    return 0;
}
