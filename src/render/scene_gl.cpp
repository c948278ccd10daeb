// The scene pass: bubble, player fish, terrain, the fixed scenery, the pyramid, then the fog.
#include "render/bubble_draw.h"
#include "render/scene.h"

#include "assets/fish_animation.h"
#include "assets/scenery.h"
#include "assets/textures.h"
#include "core/camera_pose.h"
#include "core/settings.h"
#include "game/carry_bubble.h"
#include "game/game_state.h"
#include "game/pyramid.h"
#include "render/drawing_state.h"
#include "render/frustum.h"
#include "render/materials.h"
#include "render/reflection.h"
#include "render/scene_layout.h"
#include "render/selection.h"

#include <GL/gl.h>

namespace {
// Draws the scene by setting GL state and handing each object to its mesh. drawScene runs the
// helpers in a fixed order, and pass 0 binds a texture per object while the caustics pass keeps
// the caller's. Each helper restores the matrix but not material, colour or selection name, so
// these carry over to whatever is drawn next. Placements rely on this: drawPlacement sets no
// material and follows the terrain, which sets the scenery one.
constexpr float fishShininess = 51.2f;
constexpr float sceneryShininess = 12.8f;
constexpr unsigned fishSelectionName = 1;
constexpr unsigned scenerySelectionName = 0;

void applyMaterial(const Material& material, float shininess)
{
    glMaterialfv(GL_FRONT, GL_SPECULAR, material.specular);
    glMaterialfv(GL_FRONT, GL_AMBIENT, material.ambient);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, material.diffuse);
    glMaterialf(GL_FRONT, GL_SHININESS, shininess);
}

const Wavorin::ObjStruct& meshOf(SceneryMesh mesh)
{
    switch (mesh) {
    case SceneryMesh::cage: return scenery.cageMesh;
    case SceneryMesh::stone: return scenery.stoneMesh;
    case SceneryMesh::picframe: return scenery.picframeMesh;
    case SceneryMesh::can: return scenery.canMesh;
    case SceneryMesh::vulcan: return scenery.vulcanMesh;
    // Grass shares the final return, which also gives the function a result for a value outside
    // the enum.
    case SceneryMesh::grass: break;
    }
    return scenery.grassMesh;
}

bool culled(float x, float y, float z, float radius)
{
    // With frustum culling switched off the sphere is not tested and nothing is left out.
    return settings.frustumCulling && sphereOutsideFrustum(x, y, z, radius);
}

void drawBubble()
{
    glPushMatrix();
    drawCarriedBubble();
    glPopMatrix();
}

void drawPlayerFish(int causticsPass)
{
    glPushMatrix();
    // Translating before rotating turns the fish about its own centre, not about the world origin.
    glTranslatef(game.camera.centre.x, game.camera.centre.y, game.camera.centre.z);
    // Half the heading is used as degrees: a heading of 90 turns the fish by 45.
    glRotatef(0.5f * game.camera.heading, 0.0f, 1.0f, 0.0f);
    glColor3f(0.2f, 0.4f, 0.5f);
    loadSelectionName(fishSelectionName);
    // In the caustics pass the fish keeps the caustics texture instead of its skin.
    currentFishFrame().draw(1.0f, causticsPass);
    glPopMatrix();
}

void drawTerrain(bool textured)
{
    glPushMatrix();
    glColor3f(1.0f, 0.0f, 1.0f);
    applyMaterial(lighting.sceneryMaterial, sceneryShininess);
    glTranslatef(3.0f, -3.5f, 0.0f);
    // Stays loaded after the terrain, as neither drawPlacement nor drawPyramid loads another name
    // itself.
    loadSelectionName(scenerySelectionName);
    // The terrain's texture coordinates come from its object-space position, with whatever object
    // planes are current.
    if (textured) {
        glEnable(GL_TEXTURE_2D);
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
        glBindTexture(GL_TEXTURE_2D, scenery.sceneTextures[0]);
    }
    scenery.terrainMesh.draw(1.0f);
    // Coordinate generation must end here, or the placements' own texture coordinates would be
    // replaced by generated ones.
    if (textured) {
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
    }
    glPopMatrix();
}

void drawPlacement(const SceneryPlacement& placement, bool textured)
{
    if (placement.onlyWithPictureFrame && !drawing.showPictureFrame) return;
    if (culled(placement.x, placement.y, placement.z, placement.cullRadius)) return;
    glPushMatrix();
    glTranslatef(placement.x, placement.y, placement.z);
    // Called after the translation, so the object turns in place and its cull sphere keeps its
    // centre.
    if (placement.angle != 0.0f) glRotatef(placement.angle, 0.0f, 1.0f, 0.0f);
    if (textured) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, scenery.sceneTextures[placement.texture]);
    }
    meshOf(placement.mesh).draw(placement.scale);
    if (textured) glDisable(GL_TEXTURE_2D);
    glPopMatrix();
}

void drawPyramidUnlessCulled(int causticsPass)
{
    if (pyramidCulled()) return;
    glPushMatrix();
    drawPyramid(game.pyramid, settings.transparencyOff, causticsPass);
    glPopMatrix();
}
}  // namespace

bool pyramidCulled()
{
    const CullSphere& sphere = pyramidCullSphere;
    return culled(sphere.x, sphere.y, sphere.z, sphere.radius);
}

void drawScene(int causticsPass)
{
    const bool textured = causticsPass == 0;
    // Each textured object switches texturing on and off for itself, so the pass starts with it
    // off; it is switched on again at the end for the caller.
    if (textured) glDisable(GL_TEXTURE_2D);
    drawBubble();
    // Needed before the fish, as drawPlayerFish sets only a colour and no material.
    applyMaterial(lighting.fishMaterial, fishShininess);
    drawPlayerFish(causticsPass);
    drawTerrain(textured);
    for (const SceneryPlacement& placement : sceneryPlacements) drawPlacement(placement, textured);
    drawPyramidUnlessCulled(causticsPass);
    applyFog();
    if (textured) glEnable(GL_TEXTURE_2D);
}

namespace {
// Shared by fog and clear colour, so distant objects fade into the background; with two different
// colours they would stand out as silhouettes.
const GLfloat waterColour[4] = {0.1f, 0.55f, 0.6f, 1.0f};
}

void useWaterAsClearColour() { glClearColor(waterColour[0], waterColour[1], waterColour[2], waterColour[3]); }

void applyFog()
{
    useWaterAsClearColour();
    // Squared exponential fog: at density 0.05 an object 20 units away keeps exp(-1), about 37
    // percent, of its own colour.
    glFogi(GL_FOG_MODE, GL_EXP2);
    glFogfv(GL_FOG_COLOR, waterColour);
    glFogf(GL_FOG_DENSITY, 0.05f);
    glHint(GL_FOG_HINT, GL_DONT_CARE);
    glFogf(GL_FOG_START, 7.0f);
    glFogf(GL_FOG_END, 18.0f);
    glEnable(GL_FOG);
}
