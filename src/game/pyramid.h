// The pyramid of 385 coloured bubbles on a trapdoor above the caged fish, and the end of the game.
#pragma once

#include "assets/obj_struct.h"
#include "core/camera_pose.h"
#include "core/settings.h"
#include "game/bubble.h"

#include <array>
#include <vector>

namespace Wavorin {

struct PyramidBubble {
    int colour = 0;  // 1..6, or 0 for an emptied slot
    float x = 0.0f;  // pyramid coordinates; the scene x is x + 5
    float y = 0.0f;
    float z = 0.0f;
    bool visited = false;
};

}  // namespace Wavorin

constexpr int pyramidLevels = 10;
constexpr int pyramidBubbleCount = 385;
// The pyramid stands this far along scene x from its own origin.
constexpr float pyramidSceneX = 5.0f;
// The end sequence swings the trapdoor open one degree a step, up to this angle.
constexpr int lastTrapdoorStep = 90;

struct Pyramid {
    std::vector<Wavorin::PyramidBubble> bubbles;
    Wavorin::ObjStruct trapdoorMesh;
    Wavorin::ObjStruct cagedFishMesh;
    float spacing = 1.0f;
    int groupCount = 0;
    int trapdoorAngle = 0;
    bool endSequence = false;
    double fishX = 9.0, fishY = -2.5, fishZ = 4.0;
    double fishSpin = 0.0;
    bool fishLeftCage = false;  // the freed fish has swum out past the cage; its wandering never undoes it
    bool cleared = false;
    int standingLevels = pyramidLevels;
    // The trapdoor's corners as loaded, for the next game's shut door.
    std::vector<float> shutTrapdoorCorners;
    // The rules this game was started with: how many colours, and how a new free bubble's is drawn.
    GameRules rules;

    // Empty until loadAndBuild: no bubbles, no meshes.
    Pyramid() = default;
    // Loads the trapdoor and caged-fish meshes, seeds the generator from the clock, builds the bubbles
    // under the given rules.
    void loadAndBuild(const GameRules& gameRules);
    // The same without touching any file: for tests and tools.
    struct WithoutMeshes {};
    explicit Pyramid(WithoutMeshes, const GameRules& gameRules = GameRules{});
    // The bubbles and the numbers the drop rule works with, without meshes and without drawing from
    // the generator: a drop tried on the copy changes nothing of this pyramid.
    Pyramid ruleCopy() const;

    // Appends the 385 bubbles level by level, drawing their colours from the generator as it stands,
    // among the rules' number of colours.
    void buildBubbles();
    int countLiveBubbles() const;
    Vec3f cagedFishPlace() const;
    void clearVisitedMarks();
    void clearPyramid();

    // Returns (-1, -1, -1) when the drop misses, else the centre of the bubble placed.
    std::array<float, 3> dropOnPyramid(float x, float y, float z, int colour);
    void countGroup(float x, float y, float z, int colour);
    void removeGroup(float x, float y, float z, int colour);
    void recountStandingLevels();

    void stepTrapdoor();
    void stepCagedFish();
    // One step of the end sequence while it runs and the world's clock does: the frame takes one per
    // pyramid drawing, a drop one more.
    void advanceEndSequence();
    // The end sequence has let the caged fish go: the door is open and the fish has swum off (and
    // stays gone, wherever it wanders after).
    bool fishFreed() const;
    // Keeps the loaded trapdoor's corners, which the opening overwrites.
    void rememberShutTrapdoor();
    // A new game under these rules: everything as constructed (a new random pyramid, the door shut,
    // the fish caged); the meshes stay loaded.
    void startAgain(const GameRules& gameRules);

private:
    struct RuleOnly {};
    explicit Pyramid(RuleOnly) {}
    void seedAndBuildBubbles();
    void takeEndStep();
};

// A new free bubble's colour from one draw of the generator, by the pyramid's rules: any of their
// colours, or the draw-th (modulo) of the colours the pyramid still holds, in ascending order; with
// none left, any colour again.
BubbleColour newBubbleColour(int draw, const Pyramid& standing);
