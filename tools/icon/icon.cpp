// Draws the game's icon, the player fish side-on on the water colour, with the game's own loader and
// mesh drawing: writes FOLDER/SIZExSIZE/apps/reefward.png for every icon size. Run from the
// repository root (it reads models/) with a display.
#include <GL/freeglut.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/obj_struct.h"
#include "common/picture_tools.h"

namespace {

constexpr int iconSizes[] = {48, 128, 256};
// Each icon is drawn at the largest whole multiple of its size that fits and averaged down, so even
// the smallest has smooth edges.
constexpr int drawingSize = 512;
// The water colour: the game's fog and clear colour.
constexpr float water[3] = {0.1f, 0.55f, 0.6f};

std::string outputFolder = "packaging/icons/hicolor";

void drawFish(const Wavorin::ObjStruct& fish, int pixels) {
    glViewport(0, 0, pixels, pixels);
    glClearColor(water[0], water[1], water[2], 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    float centre[3], radius;
    meshBounds(fish, 1.0f, centre, radius);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(30, 1, radius * 0.2, radius * 8);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // From the fish's left and a little above and ahead, close enough that it fills the square.
    const float distance = radius / std::sin(15 * 3.14159265f / 180) * 0.82f;
    const float yaw = -80 * 3.14159265f / 180, pitch = 12 * 3.14159265f / 180;
    gluLookAt(centre[0] + distance * std::cos(pitch) * std::sin(yaw), centre[1] + distance * std::sin(pitch),
              centre[2] + distance * std::cos(pitch) * std::cos(yaw), centre[0], centre[1], centre[2], 0, 1, 0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    fish.draw(1.0f);
}

// Averages factor x factor blocks of the drawn square into one pixel each.
std::vector<unsigned char> shrink(const std::vector<unsigned char>& drawn, int size, int factor) {
    std::vector<unsigned char> icon(static_cast<size_t>(size) * size * 3);
    const int drawnWidth = size * factor;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx)
                        sum += drawn[(static_cast<size_t>(y * factor + dy) * drawnWidth + x * factor + dx) * 3 + c];
                icon[(static_cast<size_t>(y) * size + x) * 3 + c] =
                    static_cast<unsigned char>((sum + factor * factor / 2) / (factor * factor));
            }
    return icon;
}

void renderIcons() {
    const Wavorin::ObjStruct fish("models/animation/fish01.obj", Wavorin::fishSkin);
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int size : iconSizes) {
        const int factor = drawingSize / size;
        drawFish(fish, size * factor);
        glFinish();
        std::vector<unsigned char> drawn(static_cast<size_t>(size * factor) * size * factor * 3);
        glReadPixels(0, 0, size * factor, size * factor, GL_RGB, GL_UNSIGNED_BYTE, drawn.data());
        std::vector<unsigned char> icon = shrink(drawn, size, factor);
        const std::string folder = outputFolder + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        std::filesystem::create_directories(folder);
        const std::string path = folder + "/reefward.png";
        if (!savePng(path.c_str(), size, size, icon.data())) {
            std::fprintf(stderr, "icon: could not write %s\n", path.c_str());
            std::exit(1);
        }
        std::printf("icon: wrote %s\n", path.c_str());
    }
    std::exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    if (argc > 1) outputFolder = argv[1];
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
    glutInitWindowSize(drawingSize, drawingSize);
    glutInitWindowPosition(0, 0);
    glutCreateWindow("Reefward icon");
    glutDisplayFunc(renderIcons);
    glutMainLoop();
    return 0;
}
