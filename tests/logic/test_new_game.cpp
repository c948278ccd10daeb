// A new game starts as the program's first does: the whole game state after a game played through
// to the win and then Enter is the state the program starts with, seeds aside; and the keys that
// lead there.
#include "app/camera.h"
#include "app/game_flow.h"
#include "assets/fish_animation.h"
#include "core/frame_clock.h"
#include "core/settings.h"
#include "game/burst.h"
#include "game/carry_bubble.h"
#include "game/game_state.h"
#include "game/particles.h"
#include "game/pyramid.h"
#include "game/random.h"
#include "game/session.h"
#include "render/caustics.h"
#include "render/overlay.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace {
// One value of the game's state, named so a difference says where it is.
struct Value {
    std::string name;
    double value;
};
using State = std::vector<Value>;

void add(State& state, const std::string& name, double value) { state.push_back({name, value}); }
void add(State& state, const std::string& name, const float* values, int count)
{
    for (int i = 0; i < count; ++i) add(state, name + "[" + std::to_string(i) + "]", values[i]);
}

void addEmitter(State& state, const std::string& name, const ParticleSystem* emitter)
{
    add(state, name + " exists", emitter != nullptr);
    if (emitter == nullptr) return;
    add(state, name + ".texture", emitter->texture);
    add(state, name + ".activeCount", emitter->activeCount);
    int active = 0, spare = 0;
    for (const Particle* p = emitter->activeList; p != nullptr; p = p->next) {
        const std::string particle = name + ".particle" + std::to_string(active++);
        add(state, particle + ".position", p->position, 3);
        add(state, particle + ".velocity", p->velocity, 3);
        add(state, particle + ".birthTime", p->birthTime);
    }
    for (const Particle* p = emitter->freeList; p != nullptr; p = p->next) ++spare;
    add(state, name + " particles kept", spare);
    add(state, name + ".emitterTime", emitter->emitterTime);
    add(state, name + ".lastEmission", emitter->lastEmission);
    add(state, name + ".maxPointSize", emitter->maxPointSize);
    add(state, name + ".maxParticles", emitter->maxParticles);
    add(state, name + ".emitCount", emitter->emitCount);
    add(state, name + ".emitInterval", emitter->emitInterval);
    add(state, name + ".lifetime", emitter->lifetime);
    add(state, name + ".pointSize", emitter->pointSize);
    add(state, name + ".emitterPosition", emitter->emitterPosition, 3);
    add(state, name + ".startVelocity", emitter->startVelocity, 3);
    add(state, name + ".acceleration", emitter->acceleration, 3);
    add(state, name + ".flowVelocity", emitter->flowVelocity, 3);
    add(state, name + ".spread", emitter->spread);
    add(state, name + ".plainColour", emitter->plainColour, 3);
}

// Everything a game changes. Left out: the colours drawn from the seed (compared on their own), the
// player's settings and the keys held (they carry over on purpose), the loaded meshes' other data
// and textures (never changed), and the window system's clock reading.
State gameState()
{
    State state;
    for (std::size_t i = 0; i < game.pyramid.bubbles.size(); ++i) {
        const Wavorin::PyramidBubble& b = game.pyramid.bubbles[i];
        const std::string name = "bubble" + std::to_string(i);
        add(state, name + ".x", b.x);
        add(state, name + ".y", b.y);
        add(state, name + ".z", b.z);
        add(state, name + ".visited", b.visited);
    }
    add(state, "bubbles", static_cast<double>(game.pyramid.bubbles.size()));
    add(state, "spacing", game.pyramid.spacing);
    add(state, "groupCount", game.pyramid.groupCount);
    add(state, "trapdoorAngle", game.pyramid.trapdoorAngle);
    add(state, "endSequence", game.pyramid.endSequence);
    add(state, "fishX", game.pyramid.fishX);
    add(state, "fishY", game.pyramid.fishY);
    add(state, "fishZ", game.pyramid.fishZ);
    add(state, "fishSpin", game.pyramid.fishSpin);
    add(state, "fishLeftCage", game.pyramid.fishLeftCage);
    add(state, "cleared", game.pyramid.cleared);
    add(state, "standingLevels", game.pyramid.standingLevels);
    add(state, "trapdoor", game.pyramid.trapdoorMesh.vertices.data(), static_cast<int>(game.pyramid.trapdoorMesh.vertices.size()));
    add(state, "shutTrapdoorCorners", game.pyramid.shutTrapdoorCorners.data(),
        static_cast<int>(game.pyramid.shutTrapdoorCorners.size()));

    add(state, "carryBubble.specular", game.carryBubble.specular, 4);
    add(state, "carryBubble.selectionName", game.carryBubble.selectionName);
    add(state, "carryBubble.radius", game.carryBubble.radius);
    add(state, "carryBubble.x", game.carryBubble.x);
    add(state, "carryBubble.y", game.carryBubble.y);
    add(state, "carryBubble.z", game.carryBubble.z);
    add(state, "carryBubble.carried", game.carryBubble.carried);
    add(state, "carryBubble.mesh", static_cast<double>(game.carryBubble.mesh.vertices.size()));

    add(state, "camera.eye", &game.camera.eye.x, 3);
    add(state, "camera.centre", &game.camera.centre.x, 3);
    add(state, "camera.up", &game.camera.up.x, 3);
    add(state, "camera.heading", game.camera.heading);
    add(state, "click counts", clickCounts());

    addEmitter(state, "glow", game.glowEmitter);
    addEmitter(state, "red", game.redEmitter);
    addEmitter(state, "smoke", game.smokeEmitter);
    addEmitter(state, "bubbles", game.bubbleEmitter);
    add(state, "bursts", static_cast<double>((forgetFinishedBursts(frameTime.worldTimeMs), runningBursts()).size()));

    add(state, "fishFrameIndex", fishAnimation.fishFrameIndex);
    add(state, "fishFrameTimer", fishAnimation.fishFrameTimer);
    add(state, "fishFrameReverse", fishAnimation.fishFrameReverse);
    add(state, "causticsFrame", causticsAnimation.causticsFrame);
    add(state, "causticsBackward", causticsAnimation.causticsBackward);
    add(state, "causticsTimer", causticsAnimation.causticsTimer);

    add(state, "frameDelta", frameTime.frameDelta);
    add(state, "worldTimeMs", frameTime.worldTimeMs);
    add(state, "pausedByKey", frameTime.pausedByKey);
    add(state, "session.drops", game.session.drops);
    add(state, "session.seconds", game.session.seconds);
    add(state, "session.playSeconds", game.session.playSeconds);
    add(state, "session.firstFrameDone", game.session.firstFrameDone);
    add(state, "won", gameWon());
    add(state, "showControls", game.gameCourse.showControls);
    add(state, "askingNewGame", game.gameCourse.askingNewGame);
    add(state, "drop miss cue", dropMissCueShown(frameTime.lastFrameTime));
    return state;
}

void expectSame(const State& actual, const State& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    int differences = 0;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        ASSERT_EQ(actual[i].name, expected[i].name);
        if (actual[i].value == expected[i].value) continue;
        // The first few are enough to see what leaked.
        if (++differences <= 10)
            ADD_FAILURE() << actual[i].name << " is " << actual[i].value << ", at the start " << expected[i].value;
    }
    EXPECT_EQ(differences, 0);
}

// The door mesh the tests give the pyramid: the slab's six corners and two vertices more.
std::vector<float> doorAsLoaded()
{
    std::vector<float> vertices;
    for (int i = 0; i < 24; ++i) vertices.push_back(static_cast<float>(i) * 0.25f - 1.0f);
    return vertices;
}

// The program's start, as far as the game's state goes: the static objects as constructed, then
// the loading sequence's free bubble and emitters (their images aside). Taken before any test runs.
State stateAtStart;

// What loading gives and a new game keeps: other tests may have replaced it.
void loadedAsAtStart()
{
    game.pyramid.trapdoorMesh.vertices = doorAsLoaded();
    game.pyramid.rememberShutTrapdoor();
    loadCarryBubbleMesh();
}

class ProgramStart : public ::testing::Environment {
public:
    void SetUp() override
    {
        loadedAsAtStart();
        putStartingBubbleOut();
        for (const EmitterSettings& settings : emitterSettings) {
            *settings.global = new ParticleSystem;
            applyEmitterSettings(**settings.global, settings);
        }
        stateAtStart = gameState();
    }
};
::testing::Environment* const programStart = ::testing::AddGlobalTestEnvironment(new ProgramStart);

// A game that leaves its mark on everything: moved, turned, paused, bubbles dropped, a group gone,
// the pyramid cleared and the fish freed, the controls shown, a question asked.
void playAWholeGame()
{
    loadedAsAtStart();
    float now = 5000.0f;
    const auto frame = [&now](float delta) {
        now += delta * 1000.0f;
        stepFishAnimation();
        stepCausticsAnimation(delta);
        sampleFrameTime(now);
        countGameTime(frameTime.frameDelta, game.pyramid.cleared);
        for (const EmitterSettings& settings : emitterSettings) updateParticles(**settings.global);
        aimBubbleEmitter(*game.bubbleEmitter, game.camera.centre.x, game.camera.centre.y, game.camera.centre.z);
    };
    windowExtent.windowWidth = 800;
    windowExtent.windowHeight = 600;
    nextMouseLookStep(800, 600, 300, 300, true);
    nextMouseLookStep(800, 600, 300, 300, true);
    for (int i = 0; i < 40; ++i) frame(0.05f);
    orbitEye(1.0f);
    tiltEye(0.3f);
    moveAlongView(2.0f, true);
    game.carryBubble.carried = true;
    for (int drop = 0; drop < 6; ++drop) {
        const std::vector<Wavorin::PyramidBubble> before = game.pyramid.bubbles;
        game.pyramid.dropOnPyramid(6.0f + static_cast<float>(drop), 4.0f, 2.0f, drop % bubbleColourCount + 1);
        burstWhereEmptied(before, game.pyramid.bubbles, 1, frameTime.worldTimeMs);
        ++game.session.drops;
        putBubbleOut();
    }
    pressGameKey('p', false, now);
    frame(0.05f);
    pressGameKey('p', false, now);
    game.pyramid.clearPyramid();
    game.carryBubble.radius = 0.0f;
    while (!game.pyramid.fishFreed()) game.pyramid.advanceEndSequence();
    for (int i = 0; i < 20; ++i) frame(0.05f);
    toggleControls();
    showDropMissCue(frameTime.lastFrameTime);
    pressGameKey('p', false, now);
}

// Enter after the win: the whole state as at the program's start. The pyramid's and the bubble's
// colours are those a start in the same second draws.
TEST(NewGame, AfterAWholeGameEverythingIsAsAtTheProgramsStart)
{
    playAWholeGame();
    ASSERT_TRUE(gameWon());
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::time_t before = std::time(nullptr);
        pressGameKey(13, false, frameTime.lastFrameTime);
        const State after = gameState();
        // A start in the same second: the pyramid as constructed, then the free bubble's colour.
        Pyramid fresh{Pyramid::WithoutMeshes{}};
        const int bubbleColour = drawRandom() % bubbleColourCount + 1;
        if (std::time(nullptr) != before) continue;  // straddled a second: try again
        expectSame(after, stateAtStart);
        ASSERT_EQ(game.pyramid.bubbles.size(), fresh.bubbles.size());
        for (std::size_t i = 0; i < fresh.bubbles.size(); ++i)
            EXPECT_EQ(game.pyramid.bubbles[i].colour, fresh.bubbles[i].colour) << i;
        EXPECT_EQ(game.carryBubble.colour, bubbleColour);
        const CarryBubble saved = game.carryBubble;
        setBubbleColour(bubbleColour);
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(saved.diffuse[c], game.carryBubble.diffuse[c]);
            EXPECT_EQ(saved.ambient[c], game.carryBubble.ambient[c]);
        }
        return;
    }
    FAIL() << "every attempt straddled a second";
}

// Mouse look starts afresh: its first step with the focus puts the pointer at the centre.
TEST(NewGame, MouseLookStartsAgainByCentringThePointer)
{
    windowExtent.windowWidth = 800;
    windowExtent.windowHeight = 600;
    nextMouseLookStep(800, 600, 300, 300, true);
    EXPECT_EQ(nextMouseLookStep(800, 600, 300, 300, true), MouseLookStep::turn);
    startNewGame(0.0f);
    EXPECT_FALSE(clickCounts());
    EXPECT_EQ(nextMouseLookStep(800, 600, 300, 300, true), MouseLookStep::centrePointer);
}

// A new game is played by the rules the settings hold as it starts; changing them later waits for
// the next new game.
TEST(NewGame, TakesTheRulesTheSettingsHoldAsItStarts)
{
    const GameRules shortGame{3, NewBubbleColour::onPyramid};
    settings.gameRules = shortGame;
    startNewGame(0.0f);
    settings.gameRules = GameRules{};
    EXPECT_TRUE(game.pyramid.rules == shortGame);
    for (const Wavorin::PyramidBubble& bubble : game.pyramid.bubbles) {
        EXPECT_GE(bubble.colour, 1);
        EXPECT_LE(bubble.colour, 3);
    }
    EXPECT_GE(game.carryBubble.colour, 1);
    EXPECT_LE(game.carryBubble.colour, 3);
    putBubbleOut();
    EXPECT_LE(game.carryBubble.colour, 3) << "the settings changed in the game changed its rules";
    startNewGame(0.0f);
    EXPECT_TRUE(game.pyramid.rules == GameRules{});
}

// During a game Enter or R only ask; Enter, R or Y then start, N goes on playing. After the win
// they start at once. Ctrl's forms (Ctrl+M is 13 too) are other keys.
TEST(NewGame, EnterOrRAsksFirstWhileAGameIsOnAndStartsAtOnceAfterTheWin)
{
    struct Case {
        std::vector<unsigned char> keys;
        std::vector<bool> withCtrl;
        bool won;
        bool started;
        bool asking;
    };
    const Case cases[] = {
        {{13}, {false}, false, false, true},
        {{'r'}, {false}, false, false, true},
        {{'R', 'n'}, {false, false}, false, false, false},
        {{13, 'Y'}, {false, false}, false, true, false},
        {{'r', 13}, {false, false}, false, true, false},
        {{13, 'R'}, {false, false}, false, true, false},
        {{13, 'w', 'y'}, {false, false, false}, false, true, false},
        {{'y'}, {false}, false, false, false},
        {{13}, {true}, false, false, false},
        {{13}, {false}, true, true, false},
        {{'R'}, {false}, true, true, false},
        {{'y'}, {false}, true, false, false},
    };
    for (const Case& c : cases) {
        startNewGame(0.0f);
        game.pyramid.clearPyramid();
        if (c.won)
            while (!game.pyramid.fishFreed()) game.pyramid.advanceEndSequence();
        for (std::size_t i = 0; i < c.keys.size(); ++i) pressGameKey(c.keys[i], c.withCtrl[i], 0.0f);
        const std::string what = std::to_string(c.keys.size()) + " keys from " + std::to_string(c.keys[0]) +
                                 (c.won ? " after the win" : "");
        EXPECT_EQ(!game.pyramid.cleared, c.started) << what;
        EXPECT_EQ(game.gameCourse.askingNewGame, c.asking) << what;
    }
    startNewGame(0.0f);
}

// The freed fish wanders wherever its course takes it, back over the cage's edge as well: once it
// has left the cage the game stays won, and Enter plays again instead of asking.
TEST(Win, StaysWonWhereverTheFreedFishWanders)
{
    startNewGame(0.0f);
    game.pyramid.clearPyramid();
    while (!game.pyramid.fishFreed()) game.pyramid.advanceEndSequence();
    for (const double z : {-2.0, 0.0, -3.5}) {
        game.pyramid.fishZ = z;  // as a wandering step may put it
        game.pyramid.advanceEndSequence();
        EXPECT_TRUE(gameWon()) << "fish at z " << z;
    }
    game.pyramid.fishZ = -1.0;
    pressGameKey(13, false, 0.0f);
    EXPECT_FALSE(game.gameCourse.askingNewGame);
    EXPECT_FALSE(game.pyramid.cleared);  // a new game started
    startNewGame(0.0f);
}

// The win's second line: the drops and the world time up to the clearing, in minutes and seconds.
TEST(Win, TellsTheDropsAndTheTimeUpToTheClearing)
{
    game.session = GameSession{};
    countGameTime(30.0f, false);  // the first frame: the loading, not play
    for (int i = 0; i < 1500; ++i) countGameTime(0.05f, false);
    countGameTime(0.0f, false);  // paused frames add nothing
    for (int i = 0; i < 400; ++i) countGameTime(0.05f, true);
    EXPECT_NEAR(game.session.playSeconds, 75.0f, 0.01f);
    EXPECT_NEAR(game.session.seconds, 95.0f, 0.01f);
    const struct {
        int drops;
        float seconds;
        const char* line;
    } cases[] = {{23, 75.0f, "23 drops in 1:15"}, {1, 59.9f, "1 drop in 0:59"}, {0, 3600.0f, "0 drops in 60:00"}};
    for (const auto& c : cases) {
        GameSession game;
        game.drops = c.drops;
        game.playSeconds = c.seconds;
        char lines[winLineCount][winLineSize];
        formatWinLines(game, lines);
        EXPECT_STREQ(lines[0], "You freed the fish!");
        EXPECT_STREQ(lines[1], c.line);
        EXPECT_STREQ(lines[2], "Press Enter or R to play again");
    }
    game.session = GameSession{};
}
}  // namespace
