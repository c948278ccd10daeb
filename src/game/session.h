// This game's own record: the drops it took and the time it has run, for the win's message.
#pragma once

struct GameSession {
    int drops = 0;                // bubbles placed on the pyramid
    float seconds = 0.0f;         // world time since the game began (pauses left out)
    float playSeconds = 0.0f;     // the same, up to the moment the pyramid was cleared
    bool firstFrameDone = false;  // the first frame's time is the loading (or nothing), not play
    bool clearedByX = false;      // X cleared the pyramid: the game sets no best
};

extern GameSession session;

// The pyramid is cleared and the end sequence has freed the caged fish.
bool gameWon();

// Counts one frame's world time; the pyramid's state says whether the game is still being played.
void countGameTime(float delta, bool pyramidCleared);
// The win's lines: what was done and how to play again.
constexpr int winLineCount = 3;
constexpr int winLineSize = 64;
void formatWinLines(const GameSession& game, char lines[winLineCount][winLineSize]);
