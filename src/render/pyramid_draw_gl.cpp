// Drawing the pyramid with the caged fish and the trapdoor.
#include "render/bubble_draw.h"

#include "game/bubble.h"
#include "render/drawing_state.h"

#include <GL/gl.h>

#include <vector>

namespace {
constexpr float trapdoorAlpha = 0.75f;
constexpr float trapdoorHingeX = 5.5f;
constexpr float trapdoorHingeY = -0.5f;
constexpr float trapdoorHingeZ = 7.5f;

void applyMaterial(const float diffuse[4], const float ambient[4], const float specular[4])
{
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
}
}  // namespace


void drawPyramid(const Pyramid& given, bool transparencyOff, int causticsPass)
{
    const auto live = [](const Wavorin::PyramidBubble& bubble) {
        return bubble.colour >= 1 && bubble.colour <= bubbleColourCount;
    };
    const auto leftOut = [&given](const Wavorin::PyramidBubble& bubble) {
        const auto entry = static_cast<std::size_t>(&bubble - given.bubbles.data());
        return entry < frameMarks.bubblesOutOfPicture.pyramidEntries.size() && frameMarks.bubblesOutOfPicture.pyramidEntries[entry];
    };
    static std::vector<float> centres;
    centres.clear();
    for (const Wavorin::PyramidBubble& bubble : given.bubbles)
        if (live(bubble) && !leftOut(bubble))
            centres.insert(centres.end(), {bubble.x + pyramidSceneX, bubble.y, bubble.z});
    const float radius = given.spacing * 0.5f;
    // A bubble hidden behind the others, or left out of this picture, sends no vertices; its material
    // is still set, as the caged fish takes the last bubble's. One left out hides nothing behind it.
    const std::vector<bool>& hidden = hiddenBubbles(centres, radius);
    std::size_t drawnIndex = 0;
    for (const Wavorin::PyramidBubble& bubble : given.bubbles) {
        if (!live(bubble)) continue;
        glPushMatrix();
        applyMaterial(bubbleDiffuse[bubble.colour], bubbleAmbient[bubble.colour], bubbleSpecular);
        glTranslatef(bubble.x + pyramidSceneX, bubble.y, bubble.z);
        if (leftOut(bubble))
            skipBubbleSphere(radius);
        else if (hidden[drawnIndex++])
            skipBubbleSphere(radius);
        else
            drawBubbleSphere(radius);
        glPopMatrix();
    }

    // The fish turns about the line from the scene origin through its own position; it keeps the
    // material of the last bubble drawn.
    glPushMatrix();
    glRotated(given.fishSpin, given.fishX, given.fishY, given.fishZ);
    glTranslated(given.fishX, given.fishY, given.fishZ);
    given.cagedFishMesh.draw(given.spacing, causticsPass);
    glPopMatrix();

    // The see-through door blends over the cage in the textured pass. The caustics pass keeps its own
    // multiplying blend, so the light play lands on the door as on every other surface; blending the
    // pass's plain white there would paint the door over the cage instead.
    const bool blendDoor = !transparencyOff && causticsPass == 0;
    glPushMatrix();
    if (blendDoor) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    const float doorDiffuse[4] = {0.5f, 0.5f, 0.5f, transparencyOff ? 1.0f : trapdoorAlpha};
    const float doorAmbient[4] = {2.0f / 3.0f, 2.0f / 3.0f, 2.0f / 3.0f, 1.0f};
    applyMaterial(doorDiffuse, doorAmbient, bubbleSpecular);
    glTranslatef(trapdoorHingeX, trapdoorHingeY, trapdoorHingeZ);
    given.trapdoorMesh.draw(given.spacing, causticsPass);
    if (blendDoor) glDisable(GL_BLEND);
    glPopMatrix();
}
