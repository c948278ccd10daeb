// The end of the game, one step at a time: the trapdoor swings open, then the freed fish swims off.
#include "game/pyramid.h"

#include "audio/sound.h"
#include "core/frame_clock.h"
#include "game/random.h"
#include "platform/oneshot_timer.h"
#include "platform/test_events.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// An angle in whole degrees as single-precision radians.
float radiansOf(int degrees) { return static_cast<float>(degrees * 3.14159265 / 180.0); }
double sinOf(float radians) { return std::sin(static_cast<double>(radians)); }
double cosOf(float radians) { return std::cos(static_cast<double>(radians)); }

constexpr int endStepTimerMs = 50;
constexpr int trapdoorCornerFloats = 18;  // the six corners of the door slab, x y z each
constexpr float doorLength = 8.0f;        // along the hinge
constexpr float doorDepth = 7.0f;         // away from the hinge

// Tells a test where the freed fish is as a phase of its way out ends.
void writeFishEvent(const char* what, double x, double y, double z)
{
    char line[96];
    std::snprintf(line, sizeof line, "%s %.2f %.2f %.2f", what, x, y, z);
    writeTestEvent(line);
}

// A drift of -0.04..0.04 (or a turn of -0.8..0.8 degrees): fractional, so the sum stays in doubles.
double wanderOffset(double divisor) { return static_cast<double>(drawRandom() % 9 - 4) / divisor; }
}  // namespace

void Pyramid::stepTrapdoor()
{
    const float theta = radiansOf(trapdoorAngle);
    const float complement = radiansOf(90 - trapdoorAngle);
    // cos and sin of the angle, taken as sin and cos of its complement.
    const float cosTheta = static_cast<float>(sinOf(complement));
    const float sinTheta = static_cast<float>(cosOf(complement));
    const float farY = static_cast<float>(doorDepth * sinOf(theta));
    const float farZ = static_cast<float>(-doorDepth * cosOf(theta));
    const float corners[trapdoorCornerFloats] = {
        0.0f,       farY - cosTheta, farZ - sinTheta,
        doorLength, farY - cosTheta, farZ - sinTheta,
        0.0f,       farY,            farZ,
        doorLength, farY,            farZ,
        0.0f,       -cosTheta,       -sinTheta,
        doorLength, -cosTheta,       -sinTheta,
    };
    // A door mesh too small to hold the slab is left alone; the opening still counts its steps.
    if (trapdoorMesh.vertices.size() >= trapdoorCornerFloats)
        for (int i = 0; i < trapdoorCornerFloats; ++i) trapdoorMesh.vertices[static_cast<std::size_t>(i)] = corners[i];
    ++trapdoorAngle;
    // The door stands open: the caged fish swims out.
    if (trapdoorAngle == lastTrapdoorStep + 1) {
        playSound(Sound::freed, cagedFishPlace());
        writeTestEvent("trapdoor upright");
    }
}

void Pyramid::stepCagedFish()
{
    if (fishY <= -1.0) {
        fishY += 0.05;
        if (fishY > -1.0) writeFishEvent("fish risen", fishX, fishY, fishZ);
    } else if (!(fishZ < -3.0)) {
        fishY += 0.02;
        fishZ -= 0.02;
        // The wandering may bring the fish back to swim off once more: told the first time only.
        if (fishZ < -3.0 && !fishLeftCage) writeFishEvent("fish swum off", fishX, fishY, fishZ);
    } else {
        // Reseeding every step keeps the fish on one course for up to a second.
        seedRandomFromClock();
        fishX += wanderOffset(100.0);
        fishZ += wanderOffset(100.0);
        fishSpin += wanderOffset(5.0);
    }
    // The wandering may take the fish back over the cage's edge: the game stays won.
    if (fishY > -1.0 && fishZ < -3.0) fishLeftCage = true;
}

void Pyramid::advanceEndSequence()
{
    // A pause stands the end still as it does every other motion.
    if (endSequence && !worldStopped()) takeEndStep();
}

// One step per drawing. The timer is armed 50 ms ahead and polled at once, so it is normally not
// yet due and the step is taken; a failed timer counts as not due.
void Pyramid::takeEndStep()
{
    OneShotTimer timer = createOneShotTimer();
    armOneShotTimer(timer, endStepTimerMs);
    if (pollOneShotTimer(timer)) {
        std::fputs("e:endanim:timer", stdout);
        std::fflush(stdout);
    } else if (trapdoorAngle <= lastTrapdoorStep) {
        stepTrapdoor();
    } else {
        stepCagedFish();
    }
    releaseOneShotTimer(timer);
}

// Past the rise and the swim off: from here on the fish only wanders.
bool Pyramid::fishFreed() const { return fishLeftCage; }

void Pyramid::rememberShutTrapdoor()
{
    const std::size_t corners = std::min<std::size_t>(trapdoorMesh.vertices.size(), trapdoorCornerFloats);
    shutTrapdoorCorners.assign(trapdoorMesh.vertices.begin(), trapdoorMesh.vertices.begin() + static_cast<long>(corners));
}
