// The free bubble's colours, its set-up and where it is put out after a drop.
#include "game/carry_bubble.h"

#include "core/camera_pose.h"
#include "game/game_state.h"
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
    // The last digit of the draw is dropped: 57 gives t = 5 and place -5, 130 gives t = 13 and
    // place 24.
    const int t = (draw % 200) / 10;
    return static_cast<float>(t < 10 ? t - 10 : t + 11);
}
}  // namespace

void initCarryBubble(float x, float y, float z)
{
    loadCarryBubbleMesh();
    placeCarryBubble(x, y, z);
}

void loadCarryBubbleMesh() { game.carryBubble.mesh = Wavorin::ObjStruct("models/sphere.obj"); }

// Also brings back the radius that putNextBubbleOut sets to 0 on a cleared pyramid; mesh and
// colour stay as they were.
void placeCarryBubble(float x, float y, float z)
{
    game.carryBubble.x = x;
    game.carryBubble.y = y;
    game.carryBubble.z = z;
    game.carryBubble.selectionName = bubbleSelectionName;
    game.carryBubble.radius = 0.5f;
    game.carryBubble.carried = false;
}

void putStartingBubbleOut()
{
    placeCarryBubble(-2.0f, 0.0f, 0.0f);
    setBubbleColour(newBubbleColour(drawRandom(), game.pyramid));
}

// Copies the palette rows in use now, so after useBubblePalette the bubble keeps its old look
// until this runs again. A type outside 1 to 6 leaves the diffuse and ambient colours unchanged.
void setBubbleColour(BubbleColour type)
{
    game.carryBubble.colour = type;
    if (type >= 1 && type <= bubbleColourCount) {
        copyColour(game.carryBubble.diffuse, bubbleDiffuse[type]);
        copyColour(game.carryBubble.ambient, bubbleAmbient[type]);
    }
    copyColour(game.carryBubble.specular, bubbleSpecular);
}

void putBubbleOut() { putBubbleOutAt(calendarSecond()); }

// The draws go colour, x, z; another order would give a different bubble for the same second.
// Radius and carried are left alone.
void putBubbleOutAt(unsigned second)
{
    seedRandom(second);
    setBubbleColour(newBubbleColour(drawRandom(), game.pyramid));
    game.carryBubble.x = placeOffPyramid(drawRandom());
    game.carryBubble.z = placeOffPyramid(drawRandom());
    game.carryBubble.y = 0.0f;
}

void keepCarriedBubbleAtFish()
{
    if (!game.carryBubble.carried) return;
    game.carryBubble.x = game.camera.centre.x;
    game.carryBubble.y = game.camera.centre.y;
    game.carryBubble.z = game.camera.centre.z;
}

DropOutcome dropCarriedBubble()
{
    DropOutcome outcome;
    // Copied before dropOnPyramid changes the bubbles, so the two states can be compared
    // afterwards.
    outcome.before = game.pyramid.bubbles;
    outcome.colour = game.carryBubble.colour;
    const bool wasCleared = game.pyramid.cleared;
    const int liveBefore = game.pyramid.countLiveBubbles();
    const std::array<float, 3> placed =
        game.pyramid.dropOnPyramid(game.carryBubble.x, game.carryBubble.y, game.carryBubble.z, game.carryBubble.colour);
    // The bubble stays carried and the drop is not counted.
    if (placed[0] == -1.0f) return outcome;  // nothing of the pyramid below: keep carrying it
    ++game.session.drops;
    outcome.placed = true;
    outcome.landed = {placed[0] + pyramidSceneX, placed[1], placed[2]};
    // The 1 is the dropped bubble itself: 30 live before and 28 after means 3 went, while 31 after
    // means none did.
    outcome.vanished = liveBefore + 1 - game.pyramid.countLiveBubbles();
    // True only for the drop that clears the pyramid, not for one made when it was already
    // cleared.
    outcome.clearedNow = game.pyramid.cleared && !wasCleared;
    game.carryBubble.carried = false;
    return outcome;
}

// Run after the drop, since it relies on the cleared flag that the drop may set.
void putNextBubbleOut()
{
    if (game.pyramid.cleared)
        game.carryBubble.radius = 0.0f;
    else
        putBubbleOut();
}
