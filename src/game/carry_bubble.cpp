// The free bubble's colours, its set-up and where it is put out after a drop.
#include "game/carry_bubble.h"

#include "core/camera_pose.h"
#include "game/pyramid.h"
#include "game/random.h"
#include "game/session.h"

namespace {
void copyColour(float target[4], const float source[4])
{
    for (int i = 0; i < 4; ++i) target[i] = source[i];
}

// 0..19 spread over -10..-1 and 21..30: whole places on either side of the pyramid (scene 5..14).
float placeOffPyramid(int draw)
{
    const int t = (draw % 200) / 10;
    return static_cast<float>(t < 10 ? t - 10 : t + 11);
}
}  // namespace

void initCarryBubble(float x, float y, float z)
{
    loadCarryBubbleMesh();
    placeCarryBubble(x, y, z);
}

void loadCarryBubbleMesh() { carryBubble.mesh = Wavorin::ObjStruct("models/sphere.obj"); }

void placeCarryBubble(float x, float y, float z)
{
    carryBubble.x = x;
    carryBubble.y = y;
    carryBubble.z = z;
    carryBubble.selectionName = bubbleSelectionName;
    carryBubble.radius = 0.5f;
    carryBubble.carried = false;
}

void putStartingBubbleOut()
{
    placeCarryBubble(-2.0f, 0.0f, 0.0f);
    setBubbleColour(newBubbleColour(drawRandom(), pyramid));
}

void setBubbleColour(BubbleColour type)
{
    carryBubble.colour = type;
    if (type >= 1 && type <= bubbleColourCount) {
        copyColour(carryBubble.diffuse, bubbleDiffuse[type]);
        copyColour(carryBubble.ambient, bubbleAmbient[type]);
    }
    copyColour(carryBubble.specular, bubbleSpecular);
}

void putBubbleOut() { putBubbleOutAt(calendarSecond()); }

void putBubbleOutAt(unsigned second)
{
    seedRandom(second);
    setBubbleColour(newBubbleColour(drawRandom(), pyramid));
    carryBubble.x = placeOffPyramid(drawRandom());
    carryBubble.z = placeOffPyramid(drawRandom());
    carryBubble.y = 0.0f;
}

void keepCarriedBubbleAtFish()
{
    if (!carryBubble.carried) return;
    carryBubble.x = camera.centre.x;
    carryBubble.y = camera.centre.y;
    carryBubble.z = camera.centre.z;
}

DropOutcome dropCarriedBubble()
{
    DropOutcome outcome;
    outcome.before = pyramid.bubbles;
    outcome.colour = carryBubble.colour;
    const bool wasCleared = pyramid.cleared;
    const int liveBefore = pyramid.countLiveBubbles();
    const std::array<float, 3> placed =
        pyramid.dropOnPyramid(carryBubble.x, carryBubble.y, carryBubble.z, carryBubble.colour);
    if (placed[0] == -1.0f) return outcome;  // nothing of the pyramid below: keep carrying it
    ++session.drops;
    outcome.placed = true;
    outcome.landed = {placed[0] + pyramidSceneX, placed[1], placed[2]};
    outcome.vanished = liveBefore + 1 - pyramid.countLiveBubbles();
    outcome.clearedNow = pyramid.cleared && !wasCleared;
    carryBubble.carried = false;
    return outcome;
}

void putNextBubbleOut()
{
    if (pyramid.cleared)
        carryBubble.radius = 0.0f;
    else
        putBubbleOut();
}
