// This game's own record: the drops it took and the time it has run, for the win's message.
#pragma once

#include <string>
#include <vector>

struct GameSession {
    int drops = 0;                // bubbles placed on the pyramid
    float seconds = 0.0f;         // world time since the game began (pauses left out)
    float playSeconds = 0.0f;     // the same, up to the moment the pyramid was cleared
    bool firstFrameDone = false;  // the first frame's time is the loading (or nothing), not play
    bool clearedByX = false;      // X cleared the pyramid: the game sets no best
};

// What the player is asked or shown besides the game itself: the controls screen (F1) and the
// question before a new game is started in the middle of one. Written by the game's course
// (app/game_flow.cpp) only; the overlay shows it.
struct GameCourse {
    bool showControls = false;
    bool askingNewGame = false;
    // Under the win's lines, the bests; in a game's first seconds, the offer of a kept game (empty: none).
    std::vector<std::string> winNotes;
    std::string keptGameNote;
};

// The pyramid is cleared and the end sequence has freed the caged fish.
bool gameWon();

// Counts one frame's world time; the pyramid's state says whether the game is still being played.
void countGameTime(float delta, bool pyramidCleared);
// The win's lines: what was done and how to play again.
constexpr int winLineCount = 3;
constexpr int winLineSize = 64;
void formatWinLines(const GameSession& record, char lines[winLineCount][winLineSize]);
