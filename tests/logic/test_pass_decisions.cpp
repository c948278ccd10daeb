// The geometry path's decisions from the state handed to it: which passes may leave hidden spheres
// out, and the depth-writing pass's answer reused only by the depth-matching pass of the same view.
#include "render/pass_decisions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
// An opaque, filled, depth-writing pass culling back faces: the one that may leave spheres out.
PassState writingPass()
{
    // Fields not set here keep PassState's defaults, and the cases below rely on those leaving
    // blending, stencil and the other tests off.
    PassState pass;
    pass.depthTest = true;
    pass.depthFunc = PassState::DepthFunc::lessOrLessEqual;
    pass.depthWrites = true;
    pass.cullFace = true;
    return pass;
}

TEST(PassDecisions, OnlyAnOpaqueFilledDepthWritingPassOrADepthMatchingOneMayLeaveSpheresOut)
{
    struct Case {
        std::string name;
        std::function<void(PassState&)> change;
        DepthUse expected;
    };
    // Each entry changes only what its name says. An equal depth test is accepted whatever the
    // blending or depth writes, but stencil rules out even that. The winding of back faces counts
    // only while culling is on, which is why the second entry changes both.
    const std::vector<Case> cases = {
        {"as it is", [](PassState&) {}, DepthUse::writes},
        {"no culling", [](PassState& p) { p.cullFace = false; p.backFacesCounterClockwise = false; }, DepthUse::writes},
        {"equal depth, even blended and not writing",
         [](PassState& p) { p.depthFunc = PassState::DepthFunc::equal; p.blend = true; p.depthWrites = false; },
         DepthUse::matches},
        {"no depth test", [](PassState& p) { p.depthTest = false; }, DepthUse::none},
        {"stencil", [](PassState& p) { p.stencilTest = true; }, DepthUse::none},
        {"stencil with equal depth",
         [](PassState& p) { p.stencilTest = true; p.depthFunc = PassState::DepthFunc::equal; }, DepthUse::none},
        {"polygon offset", [](PassState& p) { p.polygonOffsetFill = true; }, DepthUse::none},
        {"another depth function", [](PassState& p) { p.depthFunc = PassState::DepthFunc::other; }, DepthUse::none},
        {"no depth writes", [](PassState& p) { p.depthWrites = false; }, DepthUse::none},
        {"blended", [](PassState& p) { p.blend = true; }, DepthUse::none},
        {"alpha test", [](PassState& p) { p.alphaTest = true; }, DepthUse::none},
        {"alpha to coverage", [](PassState& p) { p.alphaToCoverage = true; }, DepthUse::none},
        {"sample coverage", [](PassState& p) { p.sampleCoverage = true; }, DepthUse::none},
        {"lines", [](PassState& p) { p.polygonsFilled = false; }, DepthUse::none},
        {"front faces culled", [](PassState& p) { p.backFacesCounterClockwise = false; }, DepthUse::none},
    };
    for (const Case& c : cases) {
        // A fresh pass for every case, so one change cannot carry over into the next.
        PassState pass = writingPass();
        c.change(pass);
        EXPECT_EQ(depthUseOf(pass), c.expected) << c.name;
    }
}

OcclusionView lookingDown(float eyeZ)
{
    OcclusionView view{};
    // gluPerspective(60, 1, 1, 100), the eye on +z looking at the origin.
    const float f = 1.7320508f;
    // Column by column, as OpenGL stores matrices. f is 1 / tan(30 degrees), and the depth terms
    // come from near 1 and far 100: -(100 + 1) / 99 and -2 * 100 * 1 / 99.
    const float projection[16] = {f, 0, 0, 0, 0, f, 0, 0, 0, 0, -101.0f / 99.0f, -1, 0, 0, -200.0f / 99.0f, 0};
    // Moving the world by -eyeZ along z puts the eye at +eyeZ without turning it.
    const float modelview[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -eyeZ, 1};
    for (int i = 0; i < 16; ++i) {
        view.projection[i] = projection[i];
        view.modelview[i] = modelview[i];
    }
    const int viewport[4] = {0, 0, 200, 200};
    for (int i = 0; i < 4; ++i) view.viewport[i] = viewport[i];
    return view;
}

TEST(PassDecisions, TheMatchingPassReusesTheWritingPassesAnswerForTheSameViewAndSpheresOnly)
{
    // A sphere straight behind a nearer one is hidden.
    const QuadricSphere sphere = quadricSphere(0.5f, 10, 10);
    // Three floats a sphere: one at the origin and one 3 behind it. From an eye at z = 5 they are
    // 5 and 8 away, so the nearer covers the farther, which looks smaller at the same radius.
    const std::vector<float> centres = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -3.0f};
    HiddenSphereMemory memory;
    // True means left out, so with no answer to reuse every sphere is drawn. The result still has
    // one entry for each centre.
    EXPECT_EQ(memory.recall(lookingDown(5.0f), centres, 0.5f, 10, 10), std::vector<bool>(2, false))
        << "nothing written yet";
    // Works out the answer, returns it for the writing pass and keeps it with the view, centres
    // and shape it was made for.
    const std::vector<bool> written = memory.remember(lookingDown(5.0f), centres, sphere);
    ASSERT_EQ(written, (std::vector<bool>{false, true}));
    EXPECT_EQ(memory.recall(lookingDown(5.0f), centres, 0.5f, 10, 10), written);
    // From here each recall differs from the remembered one in a single respect. An answer for
    // another view or other spheres could leave out something visible, so a mismatch must leave
    // out nothing.
    EXPECT_EQ(memory.recall(lookingDown(6.0f), centres, 0.5f, 10, 10), std::vector<bool>(2, false)) << "another view";
    EXPECT_EQ(memory.recall(lookingDown(5.0f), {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -4.0f}, 0.5f, 10, 10),
              std::vector<bool>(2, false))
        << "other spheres";
    EXPECT_EQ(memory.recall(lookingDown(5.0f), centres, 0.5f, 12, 10), std::vector<bool>(2, false)) << "another shape";
    // For a writing pass that draws every sphere. An older answer must not outlive it, or the
    // matching pass would skip spheres whose depth has now been written.
    EXPECT_EQ(memory.noneLeftOut(centres), std::vector<bool>(2, false));
    EXPECT_EQ(memory.recall(lookingDown(5.0f), centres, 0.5f, 10, 10), std::vector<bool>(2, false))
        << "a pass that left nothing out forgets the answer";
}
}  // namespace
