// The kept game's and the bests' course through a run, over the kept files' text.
#include "app/keeping.h"

#include "app/camera.h"
#include "app/game_flow.h"
#include "core/frame_clock.h"
#include "game/carry_bubble.h"
#include "game/game_state.h"
#include "game/pyramid.h"
#include "game/session.h"
#include "platform/data_location.h"
#include "platform/file_replace.h"
#include "platform/test_events.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

// Keeps one game and the bests on disk through a run. startKeepingIn resets the shared record and
// reads both files into it; after that stepKeeping runs once a frame, while drops, pauses,
// quitting and new games call in as they happen. Two fields decide most of it: onDisk mirrors the
// kept game's file, and currentIsKept says whether that file belongs to the game being played. An
// older kept game is therefore left untouched until a drop in the new game replaces it or the
// player continues it.
GameKeeping keeping;

namespace {
std::filesystem::path pathOf(const std::string& folder, const char* name)
{
    // The name is appended directly, so the folder must end in its separator; both are taken as
    // UTF-8 whatever the system's own narrow encoding is.
    return std::filesystem::u8path(folder + name);
}

// A refused file is kept for whoever wants to look at it, under a name no other file has.
std::string moveAside(const std::filesystem::path& path)
{
    // Tries kept-game.txt.refused, then .refused-2 up to .refused-999, since a rename can replace
    // an existing file. An empty result means that the rename failed or every name was taken.
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path aside = path;
        aside += n == 1 ? ".refused" : ".refused-" + std::to_string(n);
        std::error_code error;
        if (std::filesystem::exists(std::filesystem::symlink_status(aside, error))) continue;
        std::filesystem::rename(path, aside, error);
        return error ? std::string() : aside.u8string();
    }
    return std::string();
}

// A kept file's text, or nothing: absent is said nothing of; refused, in one line, and moved aside.
template <typename Value, typename Reader>
std::optional<Value> readOrRefuse(const char* name, const char* what, Reader reader)
{
    const std::filesystem::path path = pathOf(keeping.folder, name);
    std::error_code error;
    // Looks at the entry itself, not at what a link points to, so a dangling link counts as
    // present instead of passing for an absent file.
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    if (!std::filesystem::exists(status)) return std::nullopt;
    std::string text;
    std::string refusal;
    if (!readKeptFile(path.u8string(), largestKeptFile, text)) {
        refusal = "it is not a readable file of at most 8 MiB";
    } else {
        Reading<Value> reading = reader(text);
        if (reading.read) return reading.value;
        refusal = reading.refusal;
    }
    const std::string aside = moveAside(path);
    std::fprintf(stderr, "reefward: the %s in %s is refused (%s); %s, and the game starts afresh\n", what,
                 path.u8string().c_str(), refusal.c_str(),
                 aside.empty() ? "it could not be moved aside" : ("moved aside to " + aside).c_str());
    writeTestEvent("kept file refused");
    return std::nullopt;
}

void writeKeptFile(const char* name, const std::string& text)
{
    // A failed write is only reported on standard error; the callers get no result and play goes
    // on.
    const std::string problem = replaceFile(pathOf(keeping.folder, name).u8string(), text);
    if (!problem.empty()) std::fprintf(stderr, "reefward: cannot keep %s: %s\n", name, problem.c_str());
}

void writeCurrentGame()
{
    const KeptGame kept = keptGameOf(game.pyramid, game.carryBubble, game.camera, game.session);
    writeKeptFile(keptGameFileName, keptGameText(kept));
    // The mirror follows the write, and currentIsKept ends the offer of the older game, which has
    // just been replaced.
    keeping.onDisk = kept;
    keeping.currentIsKept = true;
    writeTestEvent("game kept");
}

std::string clockText(float seconds)
{
    // Whole seconds, cut and not rounded: 125.9 gives 2:05. Minutes run past an hour, so 3725
    // gives 62:05.
    const int total = static_cast<int>(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", total / 60, total % 60);
    return text;
}
}  // namespace

void startKeeping(bool keepOn, bool continueAtOnce)
{
    // An empty folder is how keeping is switched off.
    startKeepingIn(keepOn ? dataFolderPath() : std::string(), continueAtOnce);
}

void startKeepingIn(const std::string& folder, bool continueAtOnce)
{
    // A fresh record first, so nothing from an earlier folder remains; the folder must then be set
    // before the reads below, which build their paths from it.
    keeping = GameKeeping{};
    keeping.folder = folder;
    keeping.on = !folder.empty();
    if (!keeping.on) return;
    keeping.onDisk = readOrRefuse<KeptGame>(keptGameFileName, "kept game", readKeptGameText);
    if (std::optional<Bests> bests = readOrRefuse<Bests>(bestsFileName, "bests", readBestsText)) keeping.bests = *bests;
    // With no kept game the current one is kept from its start.
    keeping.currentIsKept = !keeping.onDisk.has_value();
    if (keeping.onDisk && !continueAtOnce) {
        keeping.currentIsKept = false;
        std::printf("%s\n", keptGameOfferLine().c_str());
        // Flushed so that the offer shows at once even where standard output is buffered.
        std::fflush(stdout);
    }
    if (continueAtOnce) {
        if (keeping.onDisk)
            continueKeptGame();
        else
            std::fprintf(stderr, "reefward: there is no kept game to continue; a new game starts\n");
    }
}

// The current game's first accepted drop makes it the kept one, which ends the offer.
bool keptGameOffered() { return keeping.on && keeping.onDisk && !keeping.currentIsKept; }

bool continueKeptGame()
{
    // After a drop has been kept, currentIsKept is true and C does nothing.
    if (!keptGameOffered()) return false;
    putKeptGameInPlay(*keeping.onDisk, frameTime.lastFrameTime);
    // Must come after putKeptGameInPlay: that goes through startNewGame to keepingNewGame, which
    // sets this flag to false while onDisk holds a game.
    keeping.currentIsKept = true;
    std::printf("Continuing the kept game: %d drops, %d bubbles left\n", game.session.drops, game.pyramid.countLiveBubbles());
    std::fflush(stdout);
    return true;
}

std::string keptGameOfferLine()
{
    if (!keptGameOffered() || game.session.seconds >= keptGameOfferSeconds) return std::string();
    int left = 0;
    // Colour 0 marks an emptied place: colours 3, 0, 5 count as 2 bubbles left.
    for (const KeptBubble& bubble : keeping.onDisk->bubbles) left += bubble.colour > 0 ? 1 : 0;
    return "A kept game has " + std::to_string(left) + " bubbles left: press C to continue it";
}

void keepingNewGame()
{
    // With an older game on disk the new one starts as not kept, so pausing or quitting before its
    // first drop does not overwrite the older one.
    keeping.currentIsKept = !keeping.onDisk.has_value();
    keeping.winCounted = false;
    keeping.beaten = BestsBeaten{};
}

void keepAfterDrop()
{
    // Does not ask whose game the file holds: this is the step by which the current game takes it
    // over.
    if (keeping.on) writeCurrentGame();
}

void keepOnPause()
{
    // The win test matters because currentIsKept stays true after stepKeeping removes the file;
    // without it, quitting from the win screen would write the finished game back.
    if (keeping.on && keeping.currentIsKept && !gameWon()) writeCurrentGame();
}

void keepOnQuit() { keepOnPause(); }

void stepKeeping(bool worldStopped)
{
    // Only the change from running to stopped writes: stopped over three frames in a row is one
    // write.
    if (worldStopped && !keeping.worldWasStopped) keepOnPause();
    keeping.worldWasStopped = worldStopped;
    game.gameCourse.keptGameNote = keptGameOfferLine();
    game.gameCourse.winNotes = gameWon() ? bestsLines() : std::vector<std::string>{};
    // What follows happens once per game; keepingNewGame clears winCounted for the next.
    if (!gameWon() || keeping.winCounted) return;
    keeping.winCounted = true;
    if (!game.session.clearedByX) {
        // The bests are counted in memory even with keeping off; only the file needs it on.
        keeping.beaten = countWin(keeping.bests, game.pyramid.rules, game.session.drops, game.session.playSeconds);
        if (keeping.on) writeKeptFile(bestsFileName, bestsText(keeping.bests));
    }
    // A won game is over: nothing is left to continue.
    if (keeping.on && keeping.currentIsKept) {
        std::error_code error;
        // The error code form does not throw if the removal fails. Emptying onDisk then lets the
        // next new game count as the kept one from its start.
        std::filesystem::remove(pathOf(keeping.folder, keptGameFileName), error);
        keeping.onDisk.reset();
        writeTestEvent("kept game removed");
    }
}

std::vector<std::string> bestsLines()
{
    std::vector<std::string> lines;
    if (game.session.clearedByX) {
        lines.emplace_back("X cleared the pyramid: no best is set");
        return lines;
    }
    const Best* best = bestFor(keeping.bests, game.pyramid.rules);
    // No best under these rules means no line at all.
    if (best == nullptr) return lines;
    std::string line = "Best: " + std::to_string(best->fewestDrops) + " drops, " + clockText(best->shortestSeconds);
    // Both are tested first, or a win that beat drops and time would be told only about the drops.
    if (keeping.beaten.drops && keeping.beaten.time)
        line += " - both beaten!";
    else if (keeping.beaten.drops)
        line += " - fewest drops beaten!";
    else if (keeping.beaten.time)
        line += " - shortest time beaten!";
    lines.push_back(line);
    return lines;
}

void putKeptGameInPlay(const KeptGame& kept, float nowMs)
{
    // Everything afresh first (particles, bursts, animations, the clock), then the kept state over it.
    startNewGame(nowMs);
    // startNewGame took the rules from the settings; the kept game goes on under the rules it was
    // begun with.
    game.pyramid.rules = kept.rules;
    game.pyramid.bubbles.clear();
    for (const KeptBubble& bubble : kept.bubbles) {
        Wavorin::PyramidBubble entry;
        entry.colour = bubble.colour;
        entry.x = bubble.x;
        entry.y = bubble.y;
        entry.z = bubble.z;
        game.pyramid.bubbles.push_back(entry);
    }
    game.pyramid.standingLevels = kept.standingLevels;
    game.pyramid.cleared = kept.cleared;
    game.pyramid.endSequence = kept.endSequence;
    game.pyramid.fishX = kept.fishX;
    game.pyramid.fishY = kept.fishY;
    game.pyramid.fishZ = kept.fishZ;
    game.pyramid.fishSpin = kept.fishSpin;
    game.pyramid.fishLeftCage = kept.fishLeftCage;
    // The door's mesh is set by its steps: the last one taken again brings it to the kept angle.
    if (kept.trapdoorAngle > 0) {
        // A kept angle of 30 sets 29 and lets one step make it 30. An angle of 0 is left out,
        // since the new game's door is already shut.
        game.pyramid.trapdoorAngle = kept.trapdoorAngle - 1;
        game.pyramid.stepTrapdoor();
    }
    placeCarryBubble(kept.freeX, kept.freeY, kept.freeZ);
    game.carryBubble.radius = kept.freeRadius;
    game.carryBubble.carried = kept.carried;
    setBubbleColour(kept.freeColour);
    game.camera = kept.camera;
    // Set after startNewGame, which cleared the session; playSeconds goes on from the kept value,
    // so a later win is measured over the whole game.
    game.session.drops = kept.drops;
    game.session.seconds = kept.seconds;
    game.session.playSeconds = kept.playSeconds;
    // A game kept after its pyramid was cleared may have been cleared by X: it sets no best.
    game.session.clearedByX = kept.cleared;
}
