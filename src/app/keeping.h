// Keeping the game in progress and the bests in the player's data folder: when they are written,
// read, offered, continued, replaced and removed.
#pragma once

#include "game/kept_game.h"

#include <optional>
#include <string>

// The kept files' names in the data folder.
constexpr const char* keptGameFileName = "kept-game.txt";
constexpr const char* bestsFileName = "bests.txt";
// For this long at a game's start a kept game that is not the current one is offered.
constexpr float keptGameOfferSeconds = 10.0f;

// The whole of what the game knows about its kept files; written only by this module.
struct GameKeeping {
    bool on = false;         // keep-game: without it nothing is read or written
    std::string folder;      // the data folder, ending in its separator
    // What the kept game's file holds, as this run last read or wrote it.
    std::optional<KeptGame> onDisk;
    // The file holds the current game's own (or will, at its next write): pauses and quitting write it.
    bool currentIsKept = false;
    Bests bests;
    // The last win's word on the bests, for the win screen.
    BestsBeaten beaten;
    bool winCounted = false;
    bool worldWasStopped = false;  // the last frame's, so a pause is written once as it begins
};
extern GameKeeping keeping;

// At start, after the settings: reads the kept game and the bests (a refused file said in one line
// on standard error and moved aside), and with continueAtOnce continues the kept game.
void startKeeping(bool keepOn, bool continueAtOnce);
// The same in the folder given (ending in its separator; empty: keep nothing).
void startKeepingIn(const std::string& folder, bool continueAtOnce);
// C: continues the kept game while it is not the current one and the current game has made no drop.
bool continueKeptGame();
bool keptGameOffered();
// The offer's line, while the kept game can be continued and the game is in its first seconds.
std::string keptGameOfferLine();
// A new game was started: the kept game on disk, if any, is no longer the current one's.
void keepingNewGame();
// An accepted drop: the current game replaces the kept one.
void keepAfterDrop();
// The world stopped (a pause) or the program ends: the current game is written if it is the kept one.
void keepOnPause();
void keepOnQuit();
// Once a frame: the game is written as the world stops; a won game counts towards the bests (unless
// X cleared it) and is no longer kept; the overlay's notes of the kept game and the bests.
void stepKeeping(bool worldStopped);
// The win screen's lines about the bests under this game's rules.
std::vector<std::string> bestsLines();

// The world set from a kept game: pyramid, bubble, camera and record; animations, particles and
// bursts start afresh.
void putKeptGameInPlay(const KeptGame& kept, float nowMs);
