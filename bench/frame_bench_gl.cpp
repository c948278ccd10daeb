// Frame benchmark: the game's whole frame at fixed views, against a floor of the same spheres drawn
// bare, or (--exact) with exact drawing off and on, interleaved, compared pixel for pixel; --pick
// runs only the last comparison, the pick; --counted draws the frames whose instructions
// bench/instructions_per_frame.py counts.
#include "app/camera.h"
#include "app/frame.h"
#include "app/keytable.h"
#include "app/picking.h"
#include "app/startup.h"
#include "core/frame_clock.h"
#include "core/settings.h"
#include "game/bubble.h"
#include "game/carry_bubble.h"
#include "game/game_state.h"
#include "game/particles.h"
#include "game/pyramid.h"
#include "game/random.h"
#include "platform/gl_proc.h"
#include "platform/pointer.h"
#include "process_usage.h"
#include "render/bubble_draw.h"
#include "render/caustics.h"
#include "render/drawing_state.h"
#include "render/frustum.h"
#include "render/geometry.h"
#include "render/materials.h"
#include "render/reflection.h"
#include "render/scene.h"

#include <GL/freeglut.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace {
constexpr int benchWidth = 1280;
constexpr int benchHeight = 720;
constexpr float pinnedDeltaSeconds = 0.1f;  // about one frame of the software renderer
constexpr int warmUpFrames = 5;

struct View {
    const char* name;
    Vec3f eye;
    Vec3f centre;
    bool culling;
};

// The start view, the pyramid from its open side, the mirror (the picture frame below the start
// point) seen from above, a view away from the pyramid and most scenery, without and with culling,
// and the fish against the pyramid looking away from it, where the drawn eye is worked out along the
// whole line to the fish and leaves bubbles out.
const View views[] = {
    {"start", {0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 0.0f}, false},
    {"facing the pyramid", {-4.0f, 3.0f, 4.5f}, {1.0f, 2.0f, 4.5f}, false},
    {"mirror from above", {0.0f, 2.5f, 5.0f}, {0.0f, 0.0f, 0.0f}, false},
    {"facing away", {-3.0f, 0.0f, 4.5f}, {-8.0f, 0.0f, 4.5f}, false},
    {"facing away, culling on", {-3.0f, 0.0f, 4.5f}, {-8.0f, 0.0f, 4.5f}, true},
    {"against the pyramid", {9.0f, 0.0f, 4.5f}, {4.0f, 0.0f, 4.5f}, false},
};

struct Spread {
    double median, low, high;  // milliseconds; low and high are the 10th and 90th percentiles
    double processorMedian;    // processor milliseconds of every thread, which waiting for a core leaves out
};

Spread spreadOf(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) { return samples[static_cast<size_t>(q * (samples.size() - 1) + 0.5)]; };
    return {at(0.5), at(0.1), at(0.9), 0.0};
}

// Times `frames` calls of drawOne after a few unmeasured ones; glFinish makes each frame's own work count.
Spread timeFrames(int frames, const std::function<void()>& drawOne)
{
    std::vector<double> samples, processorSamples;
    for (int i = 0; i < warmUpFrames + frames; ++i) {
        const auto started = std::chrono::steady_clock::now();
        const double processorStarted = processCpuMilliseconds();
        drawOne();
        glFinish();
        const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - started;
        if (i < warmUpFrames) continue;
        samples.push_back(spent.count());
        processorSamples.push_back(processCpuMilliseconds() - processorStarted);
    }
    Spread spread = spreadOf(samples);
    spread.processorMedian = spreadOf(processorSamples).median;
    return spread;
}

void placeCamera(const View& view)
{
    game.camera.eye = view.eye;
    game.camera.centre = view.centre;
    game.camera.heading = 0.0f;
    settings.frustumCulling = view.culling;
}

void drawGameFrame()
{
    // Mouse look reads the pointer every frame: keep it at the centre so the view stays put.
    warpPointer(windowExtent.windowWidth / 2, windowExtent.windowHeight / 2);
    frameTime.frameDelta = pinnedDeltaSeconds;
    frameTime.lastFrameTime = static_cast<float>(glutGet(GLUT_ELAPSED_TIME)) - pinnedDeltaSeconds * 1000.0f;
    drawFrame();
}

// The least any renderer of this scene must do: every sphere of the frame (the pyramid's live
// bubbles and the free bubble, three passes) lit and fogged in immediate mode, and nothing else.
void drawFloorFrame(GLUquadric* quadric)
{
    static const float diffuse[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    static const float fogColour[4] = {0.1f, 0.55f, 0.6f, 1.0f};
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glLoadIdentity();
    gluLookAt(game.camera.eye.x, game.camera.eye.y, game.camera.eye.z, game.camera.centre.x, game.camera.centre.y, game.camera.centre.z, 0.0,
              1.0, 0.0);
    glLightfv(GL_LIGHT0, GL_POSITION, lighting.lightPosition);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glFogi(GL_FOG_MODE, GL_EXP2);
    glFogfv(GL_FOG_COLOR, fogColour);
    glFogf(GL_FOG_DENSITY, 0.05f);
    glEnable(GL_FOG);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glDepthFunc(GL_LEQUAL);
    for (int pass = 0; pass < 3; ++pass) {
        glPushMatrix();
        glTranslatef(game.carryBubble.x, game.carryBubble.y, game.carryBubble.z);
        gluSphere(quadric, 0.5, 10, 10);
        glPopMatrix();
        for (const auto& bubble : game.pyramid.bubbles) {
            if (bubble.colour <= 0) continue;
            glPushMatrix();
            glTranslatef(bubble.x + pyramidSceneX, bubble.y, bubble.z);
            gluSphere(quadric, 0.5, 10, 10);
            glPopMatrix();
        }
    }
    glDepthFunc(GL_LESS);
    glEnable(GL_TEXTURE_2D);
    glutSwapBuffers();
}

void ignoreDisplay() {}

// Opens the window as the game does, but 1280x720 and not full screen, and loads everything.
void openGameWindow(bool multisample, int& argc, char** argv)
{
    unsigned mode = GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL;
    if (multisample) mode |= GLUT_MULTISAMPLE;
    loadMeshesAndBuildPyramid();
    glutInitDisplayMode(mode);
    glutInit(&argc, argv);
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(benchWidth, benchHeight);
    glutCreateWindow("Reefward");
    glutReshapeFunc(onReshape);
    glutDisplayFunc(ignoreDisplay);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glutSetCursor(GLUT_CURSOR_NONE);
    loadResources();
    glEnable(GL_TEXTURE_2D);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    for (int i = 0; i < 1000 && windowExtent.windowWidth != benchWidth; ++i) glutMainLoopEvent();
}

// Runs the emitters to the steady state they reach in play, so every view draws the same load.
void settleParticles()
{
    frameTime.frameDelta = pinnedDeltaSeconds;
    for (int i = 0; i < 300; ++i) {
        updateParticles(*game.glowEmitter);
        updateParticles(*game.redEmitter);
        updateParticles(*game.smokeEmitter);
        updateParticles(*game.bubbleEmitter);
    }
}

// Exact drawing against full drawing: both frames of a pair start from the same state, with the
// clock standing still (a zero frame time) and the random generator seeded alike.
constexpr int pinnedMilliseconds = 100000;
int pinnedClock() { return pinnedMilliseconds; }

void pinFrame(const View& view, bool exact)
{
    placeCamera(view);
    drawing.exactDrawing = exact;
    warpPointer(windowExtent.windowWidth / 2, windowExtent.windowHeight / 2);
    seedRandom(4242u);
    frameTime.frameDelta = 0.0f;
    frameTime.lastFrameTime = static_cast<float>(pinnedMilliseconds);
}

std::vector<unsigned char> readColour()
{
    std::vector<unsigned char> colour(3 * static_cast<size_t>(windowExtent.windowWidth) * static_cast<size_t>(windowExtent.windowHeight));
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, windowExtent.windowWidth, windowExtent.windowHeight, GL_RGB, GL_UNSIGNED_BYTE, colour.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return colour;
}

long differingPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    long differing = 0;
    for (size_t i = 0; i + 3 <= a.size(); i += 3) differing += std::memcmp(&a[i], &b[i], 3) != 0 ? 1 : 0;
    return differing;
}

// A pick's result: the selection buffer and the hit count, from the game's own records.
std::vector<std::uint32_t> pickCentre()
{
    std::vector<std::uint32_t> buffer(selectionBufferWords);
    beginPickFrame(windowExtent.windowWidth / 2, windowExtent.windowHeight / 2, buffer.data());
    drawFrame();
    buffer.push_back(static_cast<std::uint32_t>(endPickFrame()));
    glMatrixMode(GL_MODELVIEW);
    return buffer;
}

// The same pick from GL's selection mode, every primitive sent, as the game picked before it kept
// its own records. It works on llvmpipe alone: other drivers crash or hang in it.
std::vector<std::uint32_t> glSelectionAtCentre()
{
    std::vector<std::uint32_t> buffer(selectionBufferWords);
    glSelectBuffer(selectionBufferWords, buffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    pushPickProjection(windowExtent.windowWidth / 2, windowExtent.windowHeight / 2);
    drawFrame();
    popPickProjection();
    const int hits = glRenderMode(GL_RENDER);
    glMatrixMode(GL_MODELVIEW);
    buffer.push_back(static_cast<std::uint32_t>(hits));
    return buffer;
}

bool onLlvmpipe()
{
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // Not "zink (llvmpipe ...)": zink runs over llvmpipe but selection mode fails there.
    return renderer != nullptr && std::strncmp(renderer, "llvmpipe", 8) == 0;
}

// Frames of one view with full and exact drawing in turn (which goes first rotates); reads each
// back after its timing. The difference counts the pixels (for a pick, the words of the selection
// buffer) in which any measured exact frame differs from its full one; the first frames of a view
// may still differ, as they start from what the previous view left behind.
template <typename Result, typename Draw, typename Read, typename Compare>
void compareExact(const char* name, int frames, const View& view, Draw draw, Read read, Compare differing)
{
    // Full drawing, exact drawing that sends every bubble it cannot clip away, and exact drawing
    // that also leaves out bubbles hidden behind others.
    constexpr int modes = 3;
    std::vector<double> samples[modes], cpuSamples[modes];
    long worst = 0;
    for (int i = 0; i < warmUpFrames + frames; ++i) {
        Result results[modes];
        for (int turn = 0; turn < modes; ++turn) {
            const int mode = (turn + i) % modes;
            pinFrame(view, mode != 0);
            drawing.leaveOutHidden = mode == 2;
            const double cpuStarted = processCpuMilliseconds();
            const auto started = std::chrono::steady_clock::now();
            draw();
            glFinish();
            const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - started;
            if (i >= warmUpFrames) {
                samples[mode].push_back(spent.count());
                cpuSamples[mode].push_back(processCpuMilliseconds() - cpuStarted);
            }
            results[mode] = read();
        }
        if (i >= warmUpFrames)
            worst = std::max({worst, differing(results[0], results[1]), differing(results[0], results[2])});
    }
    drawing.exactDrawing = true;
    drawing.leaveOutHidden = true;
    const double full = spreadOf(samples[0]).median;
    const double sendingHidden = spreadOf(samples[1]).median;
    const double exact = spreadOf(samples[2]).median;
    const double cpuFull = spreadOf(cpuSamples[0]).median;
    std::printf("exact %s: full %.1f ms, exact %.1f ms, ratio %.2f (sending hidden bubbles %.1f ms, ratio %.2f); "
                "processor time ratio %.2f (sending hidden bubbles %.2f); differing pixels %ld\n",
                name, full, exact, exact / full, sendingHidden, sendingHidden / full,
                spreadOf(cpuSamples[2]).median / cpuFull, spreadOf(cpuSamples[1]).median / cpuFull, worst);
    std::fflush(stdout);
}

// The first passes of drawFrame, each finished and timed on its own: the mirror, the scene pass
// and the caustics pass (with the state the frame driver gives it, transparency on).
std::vector<double> timePasses()
{
    using Clock = std::chrono::steady_clock;
    const auto since = [](Clock::time_point from) {
        return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
    };
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glLoadIdentity();
    gluLookAt(game.camera.eye.x, game.camera.eye.y, game.camera.eye.z, game.camera.centre.x, game.camera.centre.y, game.camera.centre.z, game.camera.up.x,
              game.camera.up.y, game.camera.up.z);
    glLightfv(GL_LIGHT0, GL_POSITION, lighting.lightPosition);
    extractFrustumPlanes();
    glFinish();
    std::vector<double> spent;
    auto started = Clock::now();
    glPushMatrix();
    drawReflection();
    glPopMatrix();
    glFinish();
    spent.push_back(since(started));
    started = Clock::now();
    drawScene(0);
    glFinish();
    spent.push_back(since(started));
    started = Clock::now();
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_EQUAL);
    glBlendFunc(GL_ZERO, GL_SRC_COLOR);
    glEnable(GL_BLEND);
    stepCausticsAnimation(frameTime.frameDelta);
    drawCausticsPass();
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glFinish();
    spent.push_back(since(started));
    return spent;
}

void comparePasses(int frames, const View& view)
{
    // Full, exact sending hidden bubbles, exact leaving them out, in turn as in compareExact.
    constexpr int modes = 3;
    std::vector<double> samples[modes][3];
    for (int i = 0; i < warmUpFrames + frames; ++i) {
        for (int turn = 0; turn < modes; ++turn) {
            const int mode = (turn + i) % modes;
            pinFrame(view, mode != 0);
            drawing.leaveOutHidden = mode == 2;
            const std::vector<double> spent = timePasses();
            if (i >= warmUpFrames)
                for (int pass = 0; pass < 3; ++pass) samples[mode][pass].push_back(spent[static_cast<size_t>(pass)]);
        }
    }
    drawing.exactDrawing = true;
    drawing.leaveOutHidden = true;
    const char* names[] = {"mirror", "scene", "caustics"};
    for (int pass = 0; pass < 3; ++pass) {
        const double full = spreadOf(samples[0][pass]).median;
        const double sendingHidden = spreadOf(samples[1][pass]).median;
        const double exact = spreadOf(samples[2][pass]).median;
        std::printf("pass %s, %s: full %.1f ms, exact %.1f ms, ratio %.2f (sending hidden bubbles %.1f ms)\n",
                    names[pass], view.name, full, exact, exact / full, sendingHidden);
    }
    std::fflush(stdout);
}

// How many of the pyramid's live bubbles the exact scene pass leaves out, against how many end
// the frame with no visible sample: each sphere drawn again against the frame's depth with an
// occlusion query that counts the samples at exactly its depth.
void countHiddenBubbles(const View& view)
{
    const auto genQueries = reinterpret_cast<PFNGLGENQUERIESPROC>(lookUpGlProc("glGenQueries"));
    const auto deleteQueries = reinterpret_cast<PFNGLDELETEQUERIESPROC>(lookUpGlProc("glDeleteQueries"));
    const auto beginQuery = reinterpret_cast<PFNGLBEGINQUERYPROC>(lookUpGlProc("glBeginQuery"));
    const auto endQuery = reinterpret_cast<PFNGLENDQUERYPROC>(lookUpGlProc("glEndQuery"));
    const auto queryResult = reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(lookUpGlProc("glGetQueryObjectuiv"));
    if (genQueries == nullptr || deleteQueries == nullptr || beginQuery == nullptr || endQuery == nullptr ||
        queryResult == nullptr)
        return;
    pinFrame(view, true);
    drawFrame();
    glLoadIdentity();
    gluLookAt(game.camera.eye.x, game.camera.eye.y, game.camera.eye.z, game.camera.centre.x, game.camera.centre.y, game.camera.centre.z, game.camera.up.x,
              game.camera.up.y, game.camera.up.z);
    std::vector<float> centres;
    for (const auto& bubble : game.pyramid.bubbles)
        if (bubble.colour > 0) centres.insert(centres.end(), {bubble.x + pyramidSceneX, bubble.y, bubble.z});
    const float radius = game.pyramid.spacing * 0.5f;
    const std::vector<bool> leftOut = hiddenBubbles(centres, radius);  // the scene pass's state is in force

    const std::size_t count = centres.size() / 3;
    std::vector<GLuint> queries(count);
    genQueries(static_cast<GLsizei>(count), queries.data());
    drawing.exactDrawing = false;
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_EQUAL);
    for (std::size_t i = 0; i < count; ++i) {
        glPushMatrix();
        glTranslatef(centres[3 * i], centres[3 * i + 1], centres[3 * i + 2]);
        beginQuery(GL_SAMPLES_PASSED, queries[i]);
        drawBubbleSphere(radius);
        endQuery(GL_SAMPLES_PASSED);
        glPopMatrix();
    }
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    drawing.exactDrawing = true;
    int hidden = 0, hiddenLeftOut = 0, shownLeftOut = 0;
    for (std::size_t i = 0; i < count; ++i) {
        GLuint samples = 0;
        queryResult(queries[i], GL_QUERY_RESULT, &samples);
        hidden += samples == 0 ? 1 : 0;
        hiddenLeftOut += samples == 0 && leftOut[i] ? 1 : 0;
        shownLeftOut += samples != 0 && leftOut[i] ? 1 : 0;
    }
    deleteQueries(static_cast<GLsizei>(count), queries.data());
    std::printf("bubbles %s: %zu live, %d with no visible sample, %d left out (%d of them with visible samples)\n",
                view.name, count, hidden, hiddenLeftOut + shownLeftOut, shownLeftOut);
    std::fflush(stdout);
}

// The pick at the centre of the start view. On llvmpipe, full is GL's selection of every primitive
// and exact the game's own records; elsewhere only the game's pick is timed.
void comparePicks(int frames)
{
    frameClock = pinnedClock;
    if (!onLlvmpipe()) {
        std::vector<double> samples;
        for (int i = 0; i < warmUpFrames + frames; ++i) {
            pinFrame(views[0], true);
            const auto started = std::chrono::steady_clock::now();
            pickCentre();
            glFinish();
            const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - started;
            if (i >= warmUpFrames) samples.push_back(spent.count());
        }
        std::printf("pick at the centre of start: the game's selection %.1f ms (GL selection not run here)\n",
                    spreadOf(samples).median);
        return;
    }
    // The hit records are the pick's answer, so working them out is timed.
    std::vector<std::uint32_t> records;
    compareExact<std::vector<std::uint32_t>>(
        "pick at the centre of start", frames, views[0],
        [&records] { records = drawing.exactDrawing ? pickCentre() : glSelectionAtCentre(); }, [&records] { return records; },
        [](const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
            long differing = 0;
            for (size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i] ? 1 : 0;
            return differing;
        });
}

void runExactComparison(int frames)
{
    frameClock = pinnedClock;
    for (const View& view : views) {
        compareExact<std::vector<unsigned char>>(
            view.name, frames, view,
            drawFrame, readColour, differingPixels);
    }
    comparePicks(frames);
    std::printf("\n");
    for (const View& view : views) countHiddenBubbles(view);
    std::printf("\n");
    comparePasses(frames, views[1]);
}

// The game frames whose instructions callgrind counts: bench/instructions_per_frame.py collects
// inside this function alone and dumps its counts after each view's frames.
__attribute__((noinline)) void countedGameFrame()
{
    drawGameFrame();
    glFinish();
}

__attribute__((noinline)) void endOfCountedView(const char* name)
{
    std::printf("counted view: %s\n", name);
    std::fflush(stdout);
}

void runCountedFrames(int frames)
{
    for (const View& view : views) {
        placeCamera(view);
        for (int i = 0; i < warmUpFrames; ++i) drawGameFrame();
        for (int i = 0; i < frames; ++i) countedGameFrame();
        endOfCountedView(view.name);
    }
}

void usage()
{
    std::fprintf(stderr, "usage: frame_bench [--frames N] [--single-sample] [--exact | --pick | --counted]\n");
    std::exit(2);
}
}  // namespace

int main(int argc, char** argv)
{
    int frames = 40;
    bool multisample = true;
    bool exact = false;
    bool pickOnly = false;
    bool counted = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
            if (frames < 1) usage();
        } else if (std::strcmp(argv[i], "--single-sample") == 0) {
            multisample = false;
        } else if (std::strcmp(argv[i], "--exact") == 0) {
            exact = true;
        } else if (std::strcmp(argv[i], "--pick") == 0) {
            pickOnly = true;
        } else if (std::strcmp(argv[i], "--counted") == 0) {
            counted = true;
        } else if (std::strcmp(argv[i], "--help") == 0) {
            usage();
        }
    }

    openGameWindow(multisample, argc, argv);
    if (windowExtent.windowWidth != benchWidth || windowExtent.windowHeight != benchHeight)
        std::fprintf(stderr, "frame_bench: the window is %dx%d, not %dx%d\n", windowExtent.windowWidth, windowExtent.windowHeight, benchWidth,
                     benchHeight);
    settleParticles();

    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    std::printf("frame_bench: %dx%d, %s visual (GL_SAMPLES %d), renderer %s\n", windowExtent.windowWidth, windowExtent.windowHeight,
                multisample ? "multisampled" : "single-sample", samples,
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    if (counted) {
        std::printf("%d counted frames per view after %d uncounted\n", frames, warmUpFrames);
        runCountedFrames(frames);
        return 0;
    }
    if (exact || pickOnly) {
        std::printf("%d frames per view with exact drawing off and on, interleaved, after %d of each unmeasured; "
                    "the clock pinned; ms per frame as medians\n\n",
                    frames, warmUpFrames);
        if (pickOnly)
            comparePicks(frames);
        else
            runExactComparison(frames);
        std::printf("\npeak resident memory: %.1f MB\n", peakResidentMegabytes());
        return 0;
    }
    std::printf("%d frames per view after %d unmeasured, frameDelta pinned at %.0f ms; ms per frame as median "
                "[10th..90th percentile], and the game frame's processor ms as median\n\n",
                frames, warmUpFrames, pinnedDeltaSeconds * 1000.0f);
    std::printf("%-26s %25s %10s %25s %10s\n", "view", "game", "processor", "floor (spheres only)", "game/floor");

    GLUquadric* quadric = gluNewQuadric();
    for (const View& view : views) {
        placeCamera(view);
        const Spread gameFrame = timeFrames(frames, drawGameFrame);
        const Spread floor = timeFrames(frames, [quadric] { drawFloorFrame(quadric); });
        std::printf("%-26s %8.1f [%6.1f..%6.1f] %10.1f %8.1f [%6.1f..%6.1f] %10.2f\n", view.name, gameFrame.median,
                    gameFrame.low, gameFrame.high, gameFrame.processorMedian, floor.median, floor.low, floor.high,
                    gameFrame.median / floor.median);
        std::fflush(stdout);
    }
    gluDeleteQuadric(quadric);
    std::printf("\npeak resident memory: %.1f MB\n", peakResidentMegabytes());
    return 0;
}
