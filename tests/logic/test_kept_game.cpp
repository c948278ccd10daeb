// The kept game's and the bests' files: what is written reads back as it was, field for field, and
// a damaged, cut short, foreign or hostile file is refused with its reason; the data folder's place.
#include "game/kept_game.h"
#include "game/random.h"
#include "logic/fresh_folder.h"
#include "platform/data_location.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

namespace {
// A game well under way: a short-game pyramid with drops that removed groups and filled holes, the
// bubble carried, the camera turned and moved off its start, odd times.
struct PlayedGame {
    // The rules allow four colours, and other tests lean on that: colour 5 is refused in this game
    // although it lies within six, and some cases search the written text for "rules 4
    // on-pyramid".
    Pyramid pyramid{Pyramid::WithoutMeshes{}, GameRules{4, NewBubbleColour::onPyramid}};
    CarryBubble bubble;
    Camera camera;
    GameSession session;
};

// Every call sets the same seed before it builds the bubbles and draws the drops, so the game does
// not depend on how many numbers earlier tests drew.
PlayedGame playedGame()
{
    PlayedGame game;
    // Emptying the list first means that the bubbles built after the seed are the only ones in it,
    // whatever the constructor left there.
    game.pyramid.bubbles.clear();
    seedRandom(31337u);
    game.pyramid.buildBubbles();
    // Each draw that places the bubble has its own statement, and only the colour is drawn inside
    // the call. C++ leaves the order of evaluating arguments open, so several draws in one call
    // could give different games with different compilers.
    for (int drop = 0; drop < 60; ++drop) {
        // A draw of 20 leaves 1 after the division by 19, so x is 5.5. The steps are half a unit,
        // and x runs from 5 to 14, z from 0 to 9 and y from 0 to 4.5.
        const float x = 5.0f + static_cast<float>(drawRandom() % 19) * 0.5f;
        const float z = static_cast<float>(drawRandom() % 19) * 0.5f;
        const float y = static_cast<float>(drawRandom() % 10) * 0.5f;
        // The remainder plus one keeps the colour within the four of the rules. A result whose
        // first element is -1 is not counted, so the session can end with fewer than 60 drops.
        if (game.pyramid.dropOnPyramid(x, y, z, drawRandom() % 4 + 1)[0] != -1.0f) ++game.session.drops;
    }
    game.bubble.colour = 3;
    // Values such as 7.1 and 2.3 have no exact binary form, so the exact comparisons after reading
    // hold only if the text keeps enough digits to give the same float again.
    game.bubble.x = 7.1f;
    game.bubble.y = 2.3f;
    game.bubble.z = -0.7f;
    game.bubble.radius = 0.5f;
    game.bubble.carried = true;
    // The eye's x is the float next above 3. Written with six significant digits it would become
    // 3, and the comparison after reading would fail.
    game.camera.eye = {3.0000002f, 1.1f, -4.7f};
    game.camera.centre = {1.0f / 3.0f, 0.2f, 0.1f};
    game.camera.heading = -1234.5677f;
    // Both times are equal, which is the limit of the rule that play may not exceed the whole
    // time: this game must be accepted, while ten seconds more of play is refused.
    game.session.seconds = 4321.123f;
    game.session.playSeconds = 4321.123f;
    return game;
}

// Each caller gets a KeptGame of its own, so a refusal case can spoil its values without touching
// the next case's.
KeptGame keptPlayedGame()
{
    const PlayedGame game = playedGame();
    return keptGameOf(game.pyramid, game.bubble, game.camera, game.session);
}

// The same as a cleared game half-way through its end: the door open 37 degrees.
KeptGame keptEndingGame()
{
    PlayedGame game = playedGame();
    // Clearing has to go with the open door: the reader refuses a door angle above zero on a game
    // that is not cleared, and a cleared game that still has bubbles.
    game.pyramid.clearPyramid();
    game.pyramid.trapdoorAngle = 37;
    // This has seventeen significant digits, as many as a double can need. Passing through a float
    // anywhere on the way would keep only about seven and change the value.
    game.pyramid.fishY = -2.1234567890123457;
    game.pyramid.fishSpin = 0.1;
    game.bubble.radius = 0.0f;
    game.bubble.carried = false;
    return keptGameOf(game.pyramid, game.bubble, game.camera, game.session);
}

// The values read are compared with the live pyramid, bubble, camera and session, not with the
// KeptGame made from them. A field taken wrongly by keptGameOf therefore shows up as well as one
// written or read wrongly.
TEST(KeptGame, WrittenAndReadBackItIsTheGameItCameFromFieldForField)
{
    const PlayedGame game = playedGame();
    // A list this long also keeps index 400, which a case of the next test changes, inside the
    // same game's list.
    ASSERT_GT(game.pyramid.bubbles.size(), 400u);
    int emptied = 0;
    // Colour 0 marks a place whose bubble is gone. The comparison counts as 0 or 1 in the sum, so
    // this is the number of empty places.
    for (const Wavorin::PyramidBubble& bubble : game.pyramid.bubbles) emptied += bubble.colour == 0;
    ASSERT_GT(emptied, 10) << "the game should have removed groups";
    const Reading<KeptGame> reading =
        readKeptGameText(keptGameText(keptGameOf(game.pyramid, game.bubble, game.camera, game.session)));
    // This stops the test on a refusal, since the comparisons below would otherwise run on a value
    // that was never read.
    ASSERT_TRUE(reading.read) << reading.refusal;
    const KeptGame& read = reading.value;
    EXPECT_TRUE(read.rules == game.pyramid.rules);
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(read.bubbles.size(), game.pyramid.bubbles.size());
    for (std::size_t i = 0; i < read.bubbles.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read.bubbles[i].colour, game.pyramid.bubbles[i].colour);
        // The comparison is exact, with no tolerance: a coordinate that comes back different in
        // its last bit fails.
        EXPECT_EQ(read.bubbles[i].x, game.pyramid.bubbles[i].x);
        EXPECT_EQ(read.bubbles[i].y, game.pyramid.bubbles[i].y);
        EXPECT_EQ(read.bubbles[i].z, game.pyramid.bubbles[i].z);
    }
    EXPECT_EQ(read.standingLevels, game.pyramid.standingLevels);
    EXPECT_EQ(read.cleared, game.pyramid.cleared);
    EXPECT_EQ(read.freeColour, game.bubble.colour);
    EXPECT_EQ(read.freeX, game.bubble.x);
    EXPECT_EQ(read.freeY, game.bubble.y);
    EXPECT_EQ(read.freeZ, game.bubble.z);
    EXPECT_EQ(read.freeRadius, game.bubble.radius);
    EXPECT_EQ(read.carried, game.bubble.carried);
    EXPECT_EQ(read.camera.eye.x, game.camera.eye.x);
    EXPECT_EQ(read.camera.centre.x, game.camera.centre.x);
    EXPECT_EQ(read.camera.heading, game.camera.heading);
    EXPECT_EQ(read.drops, game.session.drops);
    EXPECT_EQ(read.seconds, game.session.seconds);
    // And every other field, by the struct's own comparison, for this game and one in its end.
    for (const KeptGame& kept : {keptPlayedGame(), keptEndingGame()}) {
        const Reading<KeptGame> again = readKeptGameText(keptGameText(kept));
        ASSERT_TRUE(again.read) << again.refusal;
        EXPECT_TRUE(again.value == kept);
    }
    // The comparison above sets one KeptGame against another, so a value lost before the writing
    // would be missing on both sides and pass. Here the results are held against the very numbers
    // that keptEndingGame sets.
    const KeptGame ending = readKeptGameText(keptGameText(keptEndingGame())).value;
    EXPECT_TRUE(ending.cleared && ending.endSequence);
    EXPECT_EQ(ending.trapdoorAngle, 37);
    EXPECT_EQ(ending.fishY, -2.1234567890123457);
}

// Hostile files the game itself could write: every value out of what a game holds.
TEST(KeptGame, RefusesValuesNoGameHolds)
{
    // The fish's position is held in doubles and the camera's in floats, so each gets a bad value
    // of its own type.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        // A std::function is needed because two of the changes capture a value, which a plain
        // function pointer cannot hold.
        std::function<void(KeptGame&)> change;
        const char* reason;  // a part of the refusal
    };
    // Neighbouring cases reach different checks. An x of 50 is out of range, while a z moved by 1
    // is only not in its place; a door angle of 200 is past open, while 5 is a possible angle but
    // not on a game still being played.
    const Case cases[] = {
        {"a colour beyond six", [](KeptGame& g) { g.bubbles[400].colour = 9; }, "colour is out of range"},
        {"a colour beyond the game's four", [](KeptGame& g) { g.bubbles[3].colour = 5; }, "colour is out of range"},
        {"a negative colour", [](KeptGame& g) { g.bubbles[3].colour = -1; }, "colour is out of range"},
        {"a bubble off the pyramid", [](KeptGame& g) { g.bubbles.back().x = 50.0f; }, "x is out of range"},
        {"a bubble of the pyramid moved", [](KeptGame& g) { g.bubbles[200].z += 1.0f; }, "not in its place"},
        {"fewer bubbles than the pyramid has", [](KeptGame& g) { g.bubbles.resize(300); }, "number of bubbles"},
        {"seven colours", [](KeptGame& g) { g.rules.bubbleColours = 7; }, "number of colours"},
        {"two colours", [](KeptGame& g) { g.rules.bubbleColours = 2; }, "number of colours"},
        {"eleven standing levels", [](KeptGame& g) { g.standingLevels = 11; }, "standing levels"},
        {"the door past open", [](KeptGame& g) { g.trapdoorAngle = 200; }, "door's angle"},
        {"a free bubble without a colour", [](KeptGame& g) { g.freeColour = 0; }, "free bubble's colour"},
        {"a huge free bubble", [](KeptGame& g) { g.freeRadius = 7.0f; }, "radius"},
        {"the camera at infinity", [infinity](KeptGame& g) { g.camera.eye.y = infinity; }, "camera"},
        {"the fish not a number", [nan](KeptGame& g) { g.fishX = nan; }, "caged fish's x"},
        {"negative drops", [](KeptGame& g) { g.drops = -3; }, "drops"},
        {"negative time", [](KeptGame& g) { g.seconds = -1.0f; }, "time"},
        {"more play than time", [](KeptGame& g) { g.playSeconds = g.seconds + 10.0f; }, "time of play"},
        {"cleared with a bubble left", [](KeptGame& g) { g.cleared = g.endSequence = true; }, "cleared pyramid"},
        {"the door open on a game being played", [](KeptGame& g) { g.trapdoorAngle = 5; }, "not cleared"},
        {"the eye on the fish", [](KeptGame& g) { g.camera.eye = g.camera.centre; }, "camera's eye"},
    };
    for (const Case& c : cases) {
        KeptGame game = keptPlayedGame();
        c.change(game);
        // The spoiled game goes through the normal writer, so its check line fits its content. The
        // refusal has to come from the check on the value itself.
        const Reading<KeptGame> reading = readKeptGameText(keptGameText(game));
        EXPECT_FALSE(reading.read) << c.what;
        // Only a part of the refusal is looked for, but it names the field, so a case refused for
        // some other reason fails here.
        EXPECT_NE(reading.refusal.find(c.reason), std::string::npos) << c.what << ": " << reading.refusal;
    }
}

// Only the first match is replaced, so callers add a line break or spaces to reach the right one,
// as in "\nrules". A text that is not found fails the test through EXPECT, because ASSERT cannot
// be used in a function that returns a value.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // Without this condition, replace would throw on npos and end the test before the other cases
    // had run.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The text without its check line, changed and closed again with a good check: what a hostile
// writer, not damage, would give.
std::string resealed(const std::string& text, const std::function<std::string(std::string)>& change)
{
    // The search runs from the end because the check line is the last. The part kept ends with the
    // line break before it, so a line appended by the change starts on its own line.
    const std::size_t checkLine = text.rfind("check ");
    return withCheckLine(change(text.substr(0, checkLine)));
}

TEST(KeptGame, RefusesDamagedCutShortForeignAndHostileText)
{
    const KeptGame kept = keptPlayedGame();
    const std::string good = keptGameText(kept);
    // The unspoiled text must be accepted first; otherwise the refusals below would prove nothing
    // about the changes.
    ASSERT_TRUE(readKeptGameText(good).read);
    // The line break belongs to the searched text, so the whole number is matched and not just the
    // beginning of a longer one.
    const std::string count = "bubbles " + std::to_string(kept.bubbles.size()) + "\n";
    const std::string oneMore = "bubbles " + std::to_string(kept.bubbles.size() + 1) + "\n";
    const std::string oneLess = "bubbles " + std::to_string(kept.bubbles.size() - 1) + "\n";
    // The search finds the line break before the first bubble's line, and adding one moves on to
    // the "b" itself.
    const std::size_t firstBubble = good.find("\nb ") + 1;
    std::string flipped = good;
    // The colour stands two characters after the "b". A 3 becomes 1 and a 1 becomes 2, so the
    // digit really changes but stays a colour this game allows, and only the check line can give
    // it away.
    flipped[firstBubble + 2] = flipped[firstBubble + 2] == '1' ? '2' : '1';  // a colour changed by one digit
    std::string nul = good;
    // Colours here have one digit, so this overwrites the character just after the colour. A
    // std::string keeps what follows a NUL, and the text stays as long as it was.
    nul[firstBubble + 3] = '\0';
    struct Case {
        const char* what;
        // A std::string carries its length, so the case with a NUL inside reaches the reader
        // whole; a C string would end there.
        std::string text;
        const char* reason;
    };
    // Cases changed by replaced alone keep the old check line, while resealed ones get a fitting
    // one and must be caught by what the lines say. "game one" has an old check too, yet the
    // heading's reason is expected, so the heading has to be judged before the check.
    const Case cases[] = {
        {"nothing", "", "not a kept game"},
        {"a settings file", "window = windowed\nvolume = 0.5\n", "not a kept game"},
        {"an image", "P6\n1 1\n255\n\x01\x02\x03", "not a kept game"},
        {"a bests file", bestsText({}), "not a kept game"},
        {"a newer format", resealed(good, [](std::string t) { return replaced(t, "game 1\n", "game 2\n"); }),
         "newer than this game reads"},
        {"a format not a number", replaced(good, "game 1\n", "game one\n"), "not a kept game"},
        {"a digit changed", flipped, "damaged: its check"},
        {"a NUL byte", nul, "damaged"},
        {"Windows line ends", replaced(good, "\nrules", "\r\nrules"), "damaged"},
        {"a line far too long", resealed(good, [](std::string t) { return t + std::string(5000, '7') + "\n"; }),
         "damaged"},
        {"the check line cut", good.substr(0, good.size() - 5), "cut short"},
        {"the check line lost", good.substr(0, good.rfind("check ")), "cut short"},
        {"a count of a billion", resealed(good, [](std::string t) { return replaced(t, "bubbles ", "bubbles 99999"); }),
         "number of bubbles is out of range"},
        {"more counted than there are",
         resealed(good, [&](std::string t) { return replaced(t, count, oneMore); }), "cut short before 'b'"},
        {"fewer counted than there are",
         resealed(good, [&](std::string t) { return replaced(t, count, oneLess); }), "more lines"},
        {"a word too many", resealed(good, [](std::string t) { return replaced(t, "\nrules 4 on-pyramid", "\nrules 4 on-pyramid 1"); }),
         "more on the line"},
        {"a number in exponent form",
         resealed(good, [](std::string t) { return replaced(t, "\nsession ", "\nsession 1e400 "); }), "drops"},
        {"a rule nobody has",
         resealed(good, [](std::string t) { return replaced(t, "on-pyramid", "on-the-sea"); }), "colour rule"},
        {"the lines out of order",
         resealed(good, [](std::string t) { return replaced(t, "\nrules", "\nsessions"); }), "expected 'rules'"},
        {"only the heading", withCheckLine("reefward kept game 1\n"), "cut short before 'rules'"},
    };
    for (const Case& c : cases) {
        const Reading<KeptGame> reading = readKeptGameText(c.text);
        EXPECT_FALSE(reading.read) << c.what;
        EXPECT_NE(reading.refusal.find(c.reason), std::string::npos) << c.what << ": " << reading.refusal;
        EXPECT_EQ(reading.refusal.find('\n'), std::string::npos) << c.what << ": the reason is one line";
    }
    // Cut anywhere, the text is refused.
    for (std::size_t length = 0; length < good.size(); length += 7) {
        // The cuts begin with the empty text and stop short of the full length, so every one of
        // them lacks at least the last character.
        const Reading<KeptGame> reading = readKeptGameText(good.substr(0, length));
        ASSERT_FALSE(reading.read) << "cut at " << length;
        ASSERT_FALSE(reading.refusal.empty());
    }
}

TEST(Bests, KeepTheFewestDropsAndTheShortestTimePerSetOfRules)
{
    const GameRules defaults;
    const GameRules shortGame{4, NewBubbleColour::onPyramid};
    Bests bests;
    // Rules without a win give a null pointer, so callers must test the result before they use it.
    EXPECT_EQ(bestFor(bests, defaults), nullptr);
    struct Win {
        GameRules rules;
        int drops;
        float seconds;
        bool beatsDrops, beatsTime;
    };
    // The order matters, since each win meets the bests left by those before it. With the default
    // rules the drops go from 200 to 150 and the time from 3600 to 3000, so the final best joins
    // figures from two different wins.
    const Win wins[] = {
        {defaults, 200, 3600.0f, true, true},   // the first win beats both
        {shortGame, 45, 900.0f, true, true},    // other rules: a best of their own
        {defaults, 210, 3000.0f, false, true},  // faster with more drops
        {defaults, 150, 3500.0f, true, false},  // fewer drops, slower
        {defaults, 150, 3000.0f, false, false}, // equal is not beaten
    };
    for (const Win& win : wins) {
        const BestsBeaten beaten = countWin(bests, win.rules, win.drops, win.seconds);
        EXPECT_EQ(beaten.drops, win.beatsDrops) << win.drops;
        EXPECT_EQ(beaten.time, win.beatsTime) << win.seconds;
    }
    // The pointer is used directly in the next lines, so a missing best has to stop the test here.
    ASSERT_NE(bestFor(bests, defaults), nullptr);
    EXPECT_EQ(bestFor(bests, defaults)->fewestDrops, 150);
    EXPECT_EQ(bestFor(bests, defaults)->shortestSeconds, 3000.0f);
    EXPECT_EQ(bestFor(bests, shortGame)->fewestDrops, 45);
    EXPECT_EQ(bestFor(bests, GameRules{3, NewBubbleColour::any}), nullptr);

    const Reading<Bests> reading = readBestsText(bestsText(bests));
    ASSERT_TRUE(reading.read) << reading.refusal;
    // Five wins were counted but under two sets of rules, so two bests are written.
    ASSERT_EQ(reading.value.size(), 2u);
    for (const Best& best : bests) {
        // The best is looked up by its rules and not by its position, so the order of the lines in
        // the file is left open.
        const Best* read = bestFor(reading.value, best.rules);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->fewestDrops, best.fewestDrops);
        EXPECT_EQ(read->shortestSeconds, best.shortestSeconds);
    }
    // A player without a win still has a valid file: an empty list is written and read without a
    // refusal.
    EXPECT_TRUE(readBestsText(bestsText({})).read);
}

TEST(Bests, RefusesDamagedCutShortForeignAndHostileText)
{
    const Bests two = {{GameRules{}, 150, 3000.5f}, {GameRules{4, NewBubbleColour::onPyramid}, 45, 900.0f}};
    const std::string good = bestsText(two);
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // The repeated line "best 6 any" stands for the same rules as the default GameRules in the
    // first entry. It is refused although 140 drops in 2000 seconds would be better than that
    // entry's figures.
    const Case cases[] = {
        {"a kept game", keptGameText(keptPlayedGame()), "not a bests file"},
        {"a newer format", resealed(good, [](std::string t) { return replaced(t, "bests 1\n", "bests 7\n"); }),
         "newer than this game reads"},
        {"a digit changed", replaced(good, "150", "151"), "damaged"},
        {"cut short", good.substr(0, good.size() - 3), "cut short"},
        {"the same rules twice",
         resealed(good, [](std::string t) { return t + "best 6 any 140 2000\n"; }), "second best"},
        {"no drops", resealed(good, [](std::string t) { return replaced(t, " 150 ", " 0 "); }), "fewest drops"},
        {"a negative time", resealed(good, [](std::string t) { return replaced(t, " 900", " -900"); }),
         "shortest time"},
        {"a time not a number", resealed(good, [](std::string t) { return replaced(t, " 900", " nan"); }),
         "shortest time"},
    };
    for (const Case& c : cases) {
        const Reading<Bests> reading = readBestsText(c.text);
        EXPECT_FALSE(reading.read) << c.what;
        EXPECT_NE(reading.refusal.find(c.reason), std::string::npos) << c.what << ": " << reading.refusal;
    }
}

TEST(KeptFile, ReadsARegularFileWithinItsSizeAndNothingElse)
{
    const std::filesystem::path folder = makeFreshFolder("reefward-kept-");
    const std::filesystem::path file = folder / "kept-game.txt";
    const std::string text = keptGameText(keptPlayedGame());
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read. Binary mode keeps Windows from turning line breaks into two characters, which would
    // change both the text and its size.
    std::ofstream(file, std::ios::binary) << text;
    std::string read;
    EXPECT_TRUE(readKeptFile(file.u8string(), largestKeptFile, read));
    EXPECT_EQ(read, text);
    // The three refused reads below share this string, and its check after them shows that none of
    // them wrote to it.
    std::string untouched = "as before";
    // The limit is one byte less than the file's size, the smallest excess there can be.
    EXPECT_FALSE(readKeptFile(file.u8string(), text.size() - 1, untouched)) << "a file over the size";
    EXPECT_FALSE(readKeptFile(folder.u8string(), largestKeptFile, untouched)) << "a folder";
    EXPECT_FALSE(readKeptFile((folder / "none.txt").u8string(), largestKeptFile, untouched)) << "no file";
    EXPECT_EQ(untouched, "as before");
    std::filesystem::remove_all(folder);
}

TEST(DataFolder, IsWhereTheSystemKeepsThePlayersData)
{
#ifdef _WIN32
    // Windows keeps the player's files in the roaming application-data folder.
    const char* const savedAppData = std::getenv("APPDATA");
    // The value is copied before the variable is changed, because the pointer from getenv may no
    // longer be valid after that. A missing variable gives a null pointer, from which no string
    // may be made.
    const std::string keptAppData = savedAppData ? savedAppData : "";
    _putenv_s("APPDATA", "C:\\Users\\me\\AppData\\Roaming");
    EXPECT_EQ(dataFolderPath(), "C:\\Users\\me\\AppData\\Roaming\\Reefward\\");
    // On Windows, setting a variable to an empty value removes it, so this also restores the case
    // where it was not set.
    _putenv_s("APPDATA", keptAppData.c_str());
#else
    const char* const savedData = std::getenv("XDG_DATA_HOME");
    const char* const savedHome = std::getenv("HOME");
    const std::string keptData = savedData ? savedData : "", keptHome = savedHome ? savedHome : "";
    struct Case {
        const char* data;  // nullptr: unset
        const char* home;
        const char* folder;
    };
    // An absolute XDG_DATA_HOME wins. If it is unset, empty or relative, the folder falls back to
    // .local/share under HOME, and with neither to go by the path is empty.
    const Case cases[] = {
        {"/data/me", "/home/me", "/data/me/reefward/"},
        {nullptr, "/home/me", "/home/me/.local/share/reefward/"},
        {"relative/data", "/home/me", "/home/me/.local/share/reefward/"},
        {"", "/home/me", "/home/me/.local/share/reefward/"},
        {nullptr, "", ""},
    };
    for (const Case& c : cases) {
        // Unset and empty are separate cases here, and setenv must not be given a null pointer.
        if (c.data != nullptr)
            setenv("XDG_DATA_HOME", c.data, 1);
        else
            unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(dataFolderPath(), c.folder) << (c.data ? c.data : "(unset)") << ", " << c.home;
    }
    // The old pointer is only compared with null, never read, and tells whether the variable
    // existed; the text itself comes from the copy.
    if (savedData != nullptr) setenv("XDG_DATA_HOME", keptData.c_str(), 1); else unsetenv("XDG_DATA_HOME");
    setenv("HOME", keptHome.c_str(), 1);
#endif
}
}  // namespace
