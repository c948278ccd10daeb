// This game's record and the win's message.
#include "game/session.h"

#include "game/pyramid.h"

#include <cstdio>

GameSession session;
GameCourse gameCourse;

bool gameWon() { return pyramid.cleared && pyramid.fishFreed(); }

void countGameTime(float delta, bool pyramidCleared)
{
    if (!session.firstFrameDone) {
        session.firstFrameDone = true;
        return;
    }
    session.seconds += delta;
    if (!pyramidCleared) session.playSeconds = session.seconds;
}

void formatWinLines(const GameSession& game, char lines[winLineCount][winLineSize])
{
    const int total = static_cast<int>(game.playSeconds);
    std::snprintf(lines[0], winLineSize, "You freed the fish!");
    std::snprintf(lines[1], winLineSize, "%d %s in %d:%02d", game.drops, game.drops == 1 ? "drop" : "drops",
                  total / 60, total % 60);
    std::snprintf(lines[2], winLineSize, "Press Enter or R to play again");
}
