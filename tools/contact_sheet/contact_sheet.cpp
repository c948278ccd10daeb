// Renders docs/assets.png: every texture and every mesh of models/, drawn from two sides with
// the game's own loaders and mesh drawing. Run from the repository root with a display.
#include <GL/freeglut.h>
#include <GL/glu.h>
#include <IL/il.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/image.h"
#include "assets/obj_struct.h"
#include "assets/scenery.h"
#include "assets/textures.h"
#include "assets/tight_rows_gl.h"
#include "common/picture_tools.h"

namespace {

constexpr int tileSize = 200;
constexpr int labelHeight = 18;
constexpr int columns = 8;
constexpr int margin = 6;
// The twelve meshes take two tiles each, 24 in all or three rows of eight, which leaves two rows,
// 16 tiles, for the textures. More tiles need more rows here, as nothing in the drawing checks the
// limit.
constexpr int rows = 5;
constexpr int sheetWidth = columns * (tileSize + margin) + margin;
constexpr int sheetHeight = rows * (tileSize + labelHeight + margin) + margin;

// Global because GLUT's display callback takes no arguments; main may replace it before the loop
// starts.
const char* outputPath = "docs/assets.png";

// Does not own its label, which must outlive the drawing; literals and the scene file names do.
struct TextureTile {
    const char* label;
    unsigned texture;
};

struct MeshTile {
    const char* label;
    const Wavorin::ObjStruct* mesh;
    // Goes to both meshBounds and draw, so the camera fits the size actually drawn.
    float scale;
    int sceneTexture;    // index into sceneTextures, -1 for the mesh's own skin or none
    bool generatedTexCoords;  // the terrain's object-linear mapping
    float viewRadius;    // 0: fit the whole mesh
};

// Top-left corner of tile (column, row), in GL window coordinates (origin bottom-left).
void tileOrigin(int index, int& x, int& y) {
    int column = index % columns, row = index / columns;
    x = margin + column * (tileSize + margin);
    // Rows count from the top but GL from the bottom, so y is the picture's lower edge, with the
    // label strip above it. Tile 9 is column 1, row 1: x = 6 + 206 = 212, y = 1126 - 230 - 18 -
    // 200 = 678.
    y = sheetHeight - (margin + row * (tileSize + labelHeight + margin)) - labelHeight - tileSize;
}

// Switches to a viewport over the whole sheet, since the label lies outside its tile's own. It
// replaces both matrices, so it comes last in a tile and each tile sets up its own.
void drawLabel(int x, int y, const char* text) {
    glViewport(0, 0, sheetWidth, sheetHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, sheetWidth, 0, sheetHeight);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    // The raster position takes on the current colour when it is set, so the colour has to come
    // first.
    glColor3f(0.95f, 0.95f, 0.9f);
    glRasterPos2i(x + 2, y + tileSize + 5);
    glutBitmapString(GLUT_BITMAP_HELVETICA_12, reinterpret_cast<const unsigned char*>(text));
}

void beginTile(int x, int y, float r, float g, float b) {
    glViewport(x, y, tileSize, tileSize);
    glScissor(x, y, tileSize, tileSize);
    // glClear ignores the viewport; only the scissor keeps it from wiping the tiles already drawn.
    glEnable(GL_SCISSOR_TEST);
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

// The texture as GL samples it: t = 0 at the bottom of the tile.
void drawTextureTile(int index, const TextureTile& tile) {
    int x, y;
    tileOrigin(index, x, y);
    beginTile(x, y, 0.25f, 0.25f, 0.3f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, 1, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, tile.texture);
    // Replace ignores the current colour, which otherwise would tint the image with whatever the
    // last label left.
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, 0);
    glTexCoord2f(1, 0);
    glVertex2f(1, 0);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(0, 1);
    glEnd();
    drawLabel(x, y, tile.label);
}

void drawMeshTile(int index, const MeshTile& tile, float yawDegrees, float pitchDegrees) {
    int x, y;
    tileOrigin(index, x, y);
    beginTile(x, y, 0.1f, 0.55f, 0.6f);
    float centre[3], radius;
    meshBounds(*tile.mesh, tile.scale, centre, radius);
    // A fixed radius looks at the origin instead of the mesh's centre, cropping what reaches
    // beyond the view.
    if (tile.viewRadius > 0) {
        radius = tile.viewRadius;
        centre[0] = centre[1] = centre[2] = 0;
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(30, 1, radius * 0.2, radius * 8);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The view is 30 degrees wide, so a sphere just touches its edges at radius / sin 15°, about
    // 3.86 radii; 1.02 adds a little border. At 3.94 radii the sphere spans depths 2.94 to 4.94,
    // well inside the 0.2 to 8 of the clip planes.
    float distance = radius / std::sin(15 * 3.14159265f / 180) * 1.02f;
    float yaw = yawDegrees * 3.14159265f / 180, pitch = pitchDegrees * 3.14159265f / 180;
    gluLookAt(centre[0] + distance * std::cos(pitch) * std::sin(yaw), centre[1] + distance * std::sin(pitch),
              centre[2] + distance * std::cos(pitch) * std::cos(yaw), centre[0], centre[1], centre[2], 0, 1, 0);
    // As in the game: back faces culled, textures unlit.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glColor3f(0.55f, 0.58f, 0.62f);
    if (tile.sceneTexture >= 0) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, scenery.sceneTextures[tile.sceneTexture]);
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    if (tile.generatedTexCoords) {
        // The planes the game's terrain ends up with: one image per 40 units.
        const GLenum coordinates[2] = {GL_S, GL_T};
        // s = 0.025x + 0.015y and t = 0.015y + 0.025z: the share of height keeps the image
        // changing up a vertical face, where x and z alone would smear it into streaks.
        const float planes[2][4] = {{0.025f, 0.015f, 0, 0}, {0, 0.015f, 0.025f, 0}};
        for (int k = 0; k < 2; ++k) {
            glTexGeni(coordinates[k], GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
            glTexGenfv(coordinates[k], GL_OBJECT_PLANE, planes[k]);
            glEnable(k == 0 ? GL_TEXTURE_GEN_S : GL_TEXTURE_GEN_T);
        }
    }
    tile.mesh->draw(tile.scale);
    // Generation would override the next mesh's own texture coordinates if it stayed on.
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_2D);
    if (tile.sceneTexture < 0 && !tile.mesh->hasSkin()) {
        // Untextured in the game (lit grey): edges drawn over it show the shape.
        glPolygonMode(GL_FRONT, GL_LINE);
        glEnable(GL_POLYGON_OFFSET_LINE);
        // The lines lie at the depth of the faces just filled; a negative offset pulls them toward
        // the viewer so that they pass the depth test.
        glPolygonOffset(-1, -1);
        glColor3f(0.2f, 0.22f, 0.25f);
        tile.mesh->draw(tile.scale);
        glPolygonMode(GL_FRONT, GL_FILL);
        glDisable(GL_POLYGON_OFFSET_LINE);
    }
    std::string label = std::string(tile.label) + (yawDegrees < 90 ? " from +z" : " from -z");
    drawLabel(x, y, label.c_str());
}

unsigned uploadImage(const char* path) {
    RgbImage image = readImageRgb(path, IL_BMP);
    unsigned name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // The default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
    // be incomplete and not be applied.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Has to be in scope during the upload: GL by default takes rows as padded to 4 bytes, so a
    // 5-pixel row of 15 bytes would be read as 16.
    TightRowUnpacking tightRows;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, image.width, image.height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 image.pixels.get());
    return name;
}

bool saveSheet(const char* path) {
    std::vector<unsigned char> pixels(static_cast<size_t>(sheetWidth) * sheetHeight * 3);
    // A row is 1654 * 3 = 4962 bytes, not a multiple of 4. The default alignment would pad each to
    // 4964, skewing the picture and writing past the end of the vector, and savePng expects packed
    // rows.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, sheetWidth, sheetHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return savePng(path, sheetWidth, sheetHeight, pixels.data());
}

// Runs as the display callback, when the GL context exists, and ends the process itself, so the
// loading happens once.
void renderSheet() {
    loadSceneTextures();
    loadCausticTextures();
    std::vector<TextureTile> textures;
    // The 7 drops the length of "models/" from the label, so each listed file name must start with
    // a prefix that long.
    for (int i = 0; i < sceneTextureCount; ++i) textures.push_back({sceneTextureFiles[i] + 7, scenery.sceneTextures[i]});
    textures.push_back({"fish.bmp", uploadImage("models/fish.bmp")});
    textures.push_back({"wavorin.bmp", uploadImage("models/wavorin.bmp")});
    // The index is the frame number in the file name; the generator writes 8 to 23, so these are
    // the first, a middle and the last.
    textures.push_back({"caustics/save.08.tif", scenery.causticTextures[8]});
    textures.push_back({"caustics/save.16.tif", scenery.causticTextures[16]});
    textures.push_back({"caustics/save.23.tif", scenery.causticTextures[23]});
    const char* sprites[] = {"glowpart.bmp", "redpart.bmp", "smoke.bmp", "bubble.bmp"};
    for (const char* sprite : sprites)
        textures.push_back({sprite, uploadImage(("models/particles/" + std::string(sprite)).c_str())});

    Wavorin::ObjStruct terrain("models/terrain.obj"), cage("models/cage.obj"), stone("models/stone.obj"),
        volcano("models/vulcan.obj"), frame("models/picframe.obj"), can("models/can.obj"),
        grass("models/grass.obj"), sphere("models/sphere.obj"), trapdoor("models/falltuer.obj"),
        firstKeyframe("models/animation/fish01.obj", Wavorin::fishSkin),
        lastKeyframe("models/animation/fish10.obj", Wavorin::fishSkin), cagedFish;
    cagedFish.loadTextured("models/fishMainChar.obj", "models/wavorin.bmp");
    const MeshTile meshes[] = {
        {"terrain.obj", &terrain, 1.0f, 0, true, 28.0f},  {"cage.obj", &cage, 1.0f, 1, false, 0},
        {"stone.obj", &stone, 1.0f, 2, false, 0},         {"vulcan.obj", &volcano, 1.0f, 0, false, 0},
        {"picframe.obj", &frame, 1.0f, 4, false, 0},      {"can.obj x0.1", &can, 0.1f, 5, false, 0},
        {"grass.obj", &grass, 1.0f, 6, false, 0},         {"sphere.obj", &sphere, 1.0f, -1, false, 0},
        {"falltuer.obj", &trapdoor, 1.0f, -1, false, 0},  {"fishMainChar.obj", &cagedFish, 1.0f, -1, false, 0},
        {"fish01.obj", &firstKeyframe, 1.0f, -1, false, 0}, {"fish10.obj", &lastKeyframe, 1.0f, -1, false, 0},
    };

    glDrawBuffer(GL_BACK);
    glClearColor(0.12f, 0.12f, 0.14f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    int index = 0;
    for (const TextureTile& tile : textures) drawTextureTile(index++, tile);
    // Rounds up to a full row: 13 textures give 20 / 8 = 2 rows, index 16, and 16 stay 16.
    // Starting on an even tile also keeps a mesh's two views side by side.
    index = ((index + columns - 1) / columns) * columns;
    for (const MeshTile& tile : meshes) {
        drawMeshTile(index++, tile, 35, 22);
        // Half a turn from the first view; drawMeshTile picks the "from -z" label because the yaw
        // is not below 90.
        drawMeshTile(index++, tile, 215, 28);
    }
    glFinish();
    if (!saveSheet(outputPath)) {
        std::fprintf(stderr, "contact_sheet: could not write %s\n", outputPath);
        std::exit(1);
    }
    std::printf("contact_sheet: wrote %s\n", outputPath);
    std::exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    // Takes GLUT's own options out of argv, so that argv[1] afterwards is the output path.
    glutInit(&argc, argv);
    if (argc > 1) outputPath = argv[1];
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
    // The sheet is read back from the window's own back buffer, so the window has to be as large
    // as the sheet.
    glutInitWindowSize(sheetWidth, sheetHeight);
    glutInitWindowPosition(0, 0);
    glutCreateWindow("Reefward assets");
    glutDisplayFunc(renderSheet);
    glutMainLoop();
    return 0;
}
