// Particle emitters in a real context: the four emitters as created, sprites drawn with their
// image and shrinking with distance, and plain points when the point-parameter entry points are missing.
#include "game/particles.h"

#include "game/game_state.h"
#include "gl/effects_view.h"
#include "platform/gl_proc.h"
#include "render/particle_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
const Rgb leftHalf = {220, 30, 40};
const Rgb rightHalf = {30, 210, 60};

// A 24-bit BMP whose left half and right half differ, so a sprite shows whether it spans the image.
std::string writeSplitBmp()
{
    const int size = 8;
    const int rowBytes = size * 3;  // already a multiple of 4
    const int pixelBytes = rowBytes * size;
    unsigned char header[54] = {'B', 'M'};
    auto put32 = [&header](int at, int value) {
        for (int i = 0; i < 4; ++i) header[at + i] = static_cast<unsigned char>(value >> (8 * i));
    };
    put32(2, 54 + pixelBytes);
    put32(10, 54);
    put32(14, 40);
    put32(18, size);
    put32(22, size);
    header[26] = 1;
    header[28] = 24;
    put32(34, pixelBytes);
    char path[] = "/tmp/reefward_sprite_XXXXXX";
    const int fd = mkstemp(path);
    EXPECT_NE(fd, -1);
    FILE* file = fdopen(fd, "wb");
    std::fwrite(header, 1, sizeof header, file);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Rgb c = x < size / 2 ? leftHalf : rightHalf;
            const unsigned char bgr[3] = {static_cast<unsigned char>(c.b), static_cast<unsigned char>(c.g),
                                          static_cast<unsigned char>(c.r)};
            std::fwrite(bgr, 1, 3, file);
        }
    }
    std::fclose(file);
    return path;
}

void* noEntryPoint(const char*) { return nullptr; }

struct Box {
    int pixels = 0;
    int left = testWindowWidth, right = -1, bottom = testWindowHeight, top = -1;
    int width() const { return right - left + 1; }
    int height() const { return top - bottom + 1; }
};

// Where anything but the black clear colour was drawn.
Box drawnBox(const FramePixels& frame)
{
    Box box;
    for (int i = 0; i < frame.count(); ++i) {
        if (sameColour(frame.at(i), {0, 0, 0})) continue;
        const int x = i % testWindowWidth, y = i / testWindowWidth;
        ++box.pixels;
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.bottom = std::min(box.bottom, y);
        box.top = std::max(box.top, y);
    }
    return box;
}

// GL keeps the attenuation an earlier sprite set; a driver without the entry points never has one.
void resetDistanceAttenuation()
{
    const auto pointParameterfv = reinterpret_cast<PFNGLPOINTPARAMETERFVPROC>(lookUpGlProc("glPointParameterfv"));
    const GLfloat none[3] = {1.0f, 0.0f, 0.0f};
    pointParameterfv(GL_POINT_DISTANCE_ATTENUATION, none);
}

class ParticleDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        imagePath = writeSplitBmp();
        loadParticleTexture(emitter, imagePath.c_str());
        emitter.pointSize = 35.0f;
    }
    void TearDown() override
    {
        std::remove(imagePath.c_str());
        glDeleteTextures(1, &emitter.texture);
        delete particle;
        fetchPointParameterEntryPoints(lookUpGlProc);
    }
    // One particle straight ahead of the camera at the given distance, drawn as the frame draws
    // sprites but without blending, so the pixels are the texels themselves.
    FramePixels drawOneParticleAt(float distance)
    {
        startEffectsFrame({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f});
        if (particle == nullptr) particle = new Particle{};
        particle->position[2] = -distance;
        particle->next = nullptr;
        emitter.activeList = particle;
        emitter.activeCount = 1;
        glDepthMask(GL_FALSE);
        glEnable(GL_TEXTURE_2D);
        drawParticles(emitter);
        glDepthMask(GL_TRUE);
        return readFrame();
    }

    std::string imagePath;
    ParticleSystem emitter;
    Particle* particle = nullptr;
};
}  // namespace

TEST(ParticleSystems, CreatesTheFourEmittersWithTheirSettings)
{
    game.camera.centre = {1.0f, -2.0f, 3.0f};
    createParticleSystems();
    GLfloat smooth[2] = {}, aliased[2] = {};
    glGetFloatv(GL_POINT_SIZE_RANGE, smooth);
    glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, aliased);

    struct EmitterCase {
        const char* what;
        const ParticleSystem* emitter;
        int maxParticles, emitCount;
        float emitInterval, lifetime, pointSize;
        Vec3f position, startVelocity, acceleration, flowVelocity;
        float spread;
    };
    const EmitterCase cases[] = {
        {"glow", game.glowEmitter, 1000, 10, 0.07f, 4.0f, 50.0f, {-2, -3, -15}, {0, 7, 0}, {0, -1.4f, 0}, {0, 0, 0}, 0.8f},
        {"red", game.redEmitter, 1000, 20, 0.07f, 1.7f, 50.0f, {22, -3, 15}, {0, 4, 0}, {0, -1.4f, 0}, {0, 0, 0}, 1.5f},
        {"smoke", game.smokeEmitter, 3000, 17, 0.06f, 15.0f, 50.0f, {22, -3, 15}, {0, 3, 0}, {0, 0, 0}, {0, 2, 0}, 0.8f},
        {"bubble", game.bubbleEmitter, 5, 2, 0.5f, 7.0f, 35.0f, {1, -2, 3}, {0, 4, 0}, {0, 0, 0}, {0, 3, 0}, 1.4f},
    };
    auto sameVector = [](const float v[3], Vec3f expected) {
        return v[0] == expected.x && v[1] == expected.y && v[2] == expected.z;
    };
    for (const EmitterCase& c : cases) {
        ASSERT_NE(c.emitter, nullptr) << c.what;
        const ParticleSystem& e = *c.emitter;
        EXPECT_TRUE(glIsTexture(e.texture)) << c.what;
        EXPECT_EQ(e.maxPointSize, std::max(smooth[1], aliased[1])) << c.what;
        EXPECT_EQ(e.maxParticles, c.maxParticles) << c.what;
        EXPECT_EQ(e.emitCount, c.emitCount) << c.what;
        EXPECT_EQ(e.emitInterval, c.emitInterval) << c.what;
        EXPECT_EQ(e.lifetime, c.lifetime) << c.what;
        EXPECT_EQ(e.pointSize, c.pointSize) << c.what;
        EXPECT_TRUE(sameVector(e.emitterPosition, c.position)) << c.what;
        EXPECT_TRUE(sameVector(e.startVelocity, c.startVelocity)) << c.what;
        EXPECT_TRUE(sameVector(e.acceleration, c.acceleration)) << c.what;
        EXPECT_TRUE(sameVector(e.flowVelocity, c.flowVelocity)) << c.what;
        EXPECT_EQ(e.spread, c.spread) << c.what;
        // Nothing lives before the first update.
        EXPECT_EQ(e.activeList, nullptr) << c.what;
        EXPECT_EQ(e.activeCount, 0) << c.what;
        EXPECT_EQ(e.emitterTime, 0.0f) << c.what;
    }
    // The texture environment the sprites are drawn with.
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(mode, GL_DECAL);
}

TEST_F(ParticleDrawing, AnEmptyEmitterDrawsNothing)
{
    startEffectsFrame({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f});
    ParticleSystem empty;
    empty.texture = emitter.texture;
    glEnable(GL_TEXTURE_2D);
    drawParticles(empty);
    EXPECT_EQ(drawnBox(readFrame()).pixels, 0);
}

TEST_F(ParticleDrawing, SpritesShowTheWholeImageAndShrinkWithDistance)
{
    ASSERT_TRUE(fetchPointParameterEntryPoints(lookUpGlProc));
    for (float distance : {2.0f, 10.0f, 20.0f}) {
        const FramePixels frame = drawOneParticleAt(distance);
        const Box box = drawnBox(frame);
        // Constant 1, no linear term, quadratic 0.01.
        const double expectedSize = 35.0 / std::sqrt(1.0 + 0.01 * distance * distance);
        EXPECT_NEAR(box.width(), expectedSize, 1.5) << "at " << distance;
        EXPECT_NEAR(box.height(), expectedSize, 1.5) << "at " << distance;
        EXPECT_FALSE(glIsEnabled(GL_POINT_SPRITE_ARB));
        // A quarter in from either side the sprite shows the image's two halves (its edges blend
        // with the opposite side: the wrap mode repeats).
        const int row = (box.bottom + box.top) / 2 * testWindowWidth;
        EXPECT_TRUE(sameColour(frame.at(row + box.left + box.width() / 4), leftHalf)) << "at " << distance;
        EXPECT_TRUE(sameColour(frame.at(row + box.right - box.width() / 4), rightHalf)) << "at " << distance;
    }
}

TEST_F(ParticleDrawing, WithoutTheEntryPointsParticlesArePlainPointsAndOneLineSaysSo)
{
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(fetchPointParameterEntryPoints(noEntryPoint));
    EXPECT_FALSE(fetchPointParameterEntryPoints(noEntryPoint));
    const std::string said = ::testing::internal::GetCapturedStderr();
    // The first missing fetch of the run says it, once.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

    resetDistanceAttenuation();

    // Both halves are lit: the plain colour is their mean, its brightest channel full.
    const Rgb plain = {255, static_cast<int>(255.0 * 120 / 125 + 0.5), static_cast<int>(255.0 * 50 / 125 + 0.5)};
    for (float distance : {2.0f, 20.0f}) {
        const FramePixels frame = drawOneParticleAt(distance);
        const Box box = drawnBox(frame);
        // The same size at any distance, one colour throughout, and the texture left as it was.
        EXPECT_NEAR(box.width(), plainPointSize(35.0f), 1) << "at " << distance;
        EXPECT_NEAR(box.height(), plainPointSize(35.0f), 1) << "at " << distance;
        const int row = (box.bottom + box.top) / 2 * testWindowWidth;
        EXPECT_TRUE(sameColour(frame.at(row + box.left), plain)) << "at " << distance;
        EXPECT_TRUE(sameColour(frame.at(row + box.right), plain)) << "at " << distance;
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    }
}

TEST_F(ParticleDrawing, PlainPointsOfTheGamesSpritesShow)
{
    // The game's sprites are black around a lit core: a plain point showing the texel under the last
    // texture coordinate is black, and the fountain's plume vanished under additive blending.
    for (const char* sprite : {"models/particles/glowpart.bmp", "models/particles/redpart.bmp",
                               "models/particles/smoke.bmp", "models/particles/bubble.bmp"}) {
        glDeleteTextures(1, &emitter.texture);
        loadParticleTexture(emitter, sprite);
        fetchPointParameterEntryPoints(noEntryPoint);
        resetDistanceAttenuation();
        emitter.pointSize = 50.0f;
        glTexCoord2f(0.0f, 0.0f);
        const Box box = drawnBox(drawOneParticleAt(10.0f));
        EXPECT_NEAR(box.width(), 10, 1) << sprite;
        EXPECT_NEAR(box.pixels, 100, 20) << sprite;
    }
}
