// When the kept game is written, offered, continued, replaced and removed, and when a win sets a best.
#include "app/camera.h"
#include "app/game_flow.h"
#include "app/keeping.h"
#include "core/frame_clock.h"
#include "game/carry_bubble.h"
#include "game/game_state.h"
#include "game/pyramid.h"
#include "game/session.h"
#include "logic/fresh_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class Keeping : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = makeFreshFolder("reefward-keeping-");
        startNewGame(0.0f);
    }
    void TearDown() override
    {
        keeping = GameKeeping{};
        startNewGame(0.0f);
        std::filesystem::remove_all(folder);
    }
    std::string folderText() const { return folder.u8string() + "/"; }
    std::filesystem::path keptPath() const { return folder / keptGameFileName; }
    // One accepted drop, as the game course answers it: the pyramid takes a bubble.
    void acceptedDrop()
    {
        game.pyramid.bubbles.push_back({2, 3.0f, 9.0f, 3.0f});
        ++game.session.drops;
        keepAfterDrop();
    }
    KeptGame keptOnDisk() const { return readKeptGameText(fileText(keptPath())).value; }

    std::filesystem::path folder;
};
}  // namespace

TEST_F(Keeping, WithNoKeptGameTheCurrentOneIsKeptFromItsStart)
{
    startKeepingIn(folderText(), false);
    EXPECT_FALSE(keptGameOffered());
    EXPECT_FALSE(std::filesystem::exists(keptPath()));
    stepKeeping(true);  // the world stops: a pause, or the focus lost
    ASSERT_TRUE(std::filesystem::exists(keptPath()));
    EXPECT_EQ(keptOnDisk(), keptGameOf(game.pyramid, game.carryBubble, game.camera, game.session));
    // A pause lasting several frames is written once, as it begins.
    std::filesystem::remove(keptPath());
    stepKeeping(true);
    EXPECT_FALSE(std::filesystem::exists(keptPath()));
}

TEST_F(Keeping, AKeptGameIsOfferedUntilTheFirstDropAndReplacedOnlyByADrop)
{
    startKeepingIn(folderText(), false);
    game.camera.eye = {1.0f, 2.0f, 3.0f};
    acceptedDrop();
    const KeptGame first = keptOnDisk();
    EXPECT_EQ(first.drops, 1);

    // The next run: a fresh game, the kept one offered; pauses and quitting leave it alone.
    startNewGame(0.0f);
    startKeepingIn(folderText(), false);
    EXPECT_TRUE(keptGameOffered());
    EXPECT_NE(keptGameOfferLine().find("386 bubbles left: press C"), std::string::npos) << keptGameOfferLine();
    EXPECT_EQ(game.session.drops, 0);
    stepKeeping(true);
    keepOnQuit();
    EXPECT_EQ(keptOnDisk(), first);

    // C continues it: the same pyramid, bubble, camera and drops.
    ASSERT_TRUE(continueKeptGame());
    EXPECT_EQ(keptGameOf(game.pyramid, game.carryBubble, game.camera, game.session), first);
    EXPECT_FALSE(continueKeptGame());

    // A fresh game that makes a drop replaces it, and C is over for that game.
    startNewGame(0.0f);
    EXPECT_TRUE(keptGameOffered());
    acceptedDrop();
    EXPECT_FALSE(keptGameOffered());
    EXPECT_FALSE(continueKeptGame());
    EXPECT_EQ(keptOnDisk(), keptGameOf(game.pyramid, game.carryBubble, game.camera, game.session));
    EXPECT_FALSE(keptOnDisk() == first);
}

TEST_F(Keeping, ContinueAtOnceStartsWithTheKeptGame)
{
    startKeepingIn(folderText(), false);
    acceptedDrop();
    const KeptGame kept = keptOnDisk();
    startNewGame(0.0f);
    startKeepingIn(folderText(), true);
    EXPECT_EQ(keptGameOf(game.pyramid, game.carryBubble, game.camera, game.session), kept);
    EXPECT_TRUE(keeping.currentIsKept);
}

TEST_F(Keeping, AWinRemovesTheKeptGameAndSetsABestUnlessXClearedIt)
{
    startKeepingIn(folderText(), false);
    acceptedDrop();
    game.session.playSeconds = 90.0f;
    game.pyramid.clearPyramid();
    while (!game.pyramid.fishFreed()) game.pyramid.advanceEndSequence();
    stepKeeping(false);
    EXPECT_FALSE(std::filesystem::exists(keptPath()));
    const Bests bests = readBestsText(fileText(folder / bestsFileName)).value;
    ASSERT_EQ(bests.size(), 1u);
    EXPECT_EQ(bests[0].fewestDrops, 1);
    EXPECT_TRUE(keeping.beaten.drops && keeping.beaten.time);
    ASSERT_FALSE(bestsLines().empty());
    EXPECT_NE(bestsLines()[0].find("Best: 1 drops, 1:30"), std::string::npos) << bestsLines()[0];

    // X clears the next one: no best, and the win says so.
    startNewGame(0.0f);
    game.session.drops = 1;
    game.session.playSeconds = 10.0f;
    game.session.clearedByX = true;
    game.pyramid.clearPyramid();
    while (!game.pyramid.fishFreed()) game.pyramid.advanceEndSequence();
    stepKeeping(false);
    EXPECT_EQ(readBestsText(fileText(folder / bestsFileName)).value[0].shortestSeconds, 90.0f);
    EXPECT_FALSE(keeping.beaten.drops || keeping.beaten.time);
    EXPECT_EQ(bestsLines(), std::vector<std::string>{"X cleared the pyramid: no best is set"});
}

TEST_F(Keeping, ARefusedKeptFileIsMovedAsideAndNothingIsOffered)
{
    {
        std::ofstream junk(keptPath(), std::ios::binary);
        junk << "reefward kept game 1\nthis is not a game\n";
    }
    ::testing::internal::CaptureStderr();
    startKeepingIn(folderText(), true);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;  // the refusal, and nothing to continue
    EXPECT_NE(said.find("kept-game.txt is refused"), std::string::npos) << said;
    EXPECT_FALSE(std::filesystem::exists(keptPath()));
    EXPECT_EQ(fileText(folder / "kept-game.txt.refused"), "reefward kept game 1\nthis is not a game\n");
    EXPECT_FALSE(keptGameOffered());
    EXPECT_EQ(game.session.drops, 0);

    // A second refusal keeps the first one's file too.
    { std::ofstream(keptPath()) << "junk"; }
    ::testing::internal::CaptureStderr();
    startKeepingIn(folderText(), false);
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(std::filesystem::exists(folder / "kept-game.txt.refused"));
    EXPECT_EQ(fileText(folder / "kept-game.txt.refused-2"), "junk");
}

TEST_F(Keeping, KeepingOffWritesNothing)
{
    startKeepingIn("", false);
    acceptedDrop();
    stepKeeping(true);
    keepOnQuit();
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}
