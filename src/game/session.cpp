// This game's record and the win's message.
#include "game/session.h"

#include "game/game_state.h"
#include "game/pyramid.h"

#include <cstdio>

// Clearing comes first and the end sequence frees the fish later, so both are needed.
bool gameWon() { return game.pyramid.cleared && game.pyramid.fishFreed(); }

void countGameTime(float delta, bool pyramidCleared)
{
    if (!game.session.firstFrameDone) {
        game.session.firstFrameDone = true;
        return;
    }
    game.session.seconds += delta;
    // Stops following once the pyramid is cleared, while seconds runs on through the end sequence.
    if (!pyramidCleared) game.session.playSeconds = game.session.seconds;
}

void formatWinLines(const GameSession& record, char lines[winLineCount][winLineSize])
{
    // Fractions are dropped, not rounded: 125.9 seconds shows as 2:05.
    const int total = static_cast<int>(record.playSeconds);
    std::snprintf(lines[0], winLineSize, "You freed the fish!");
    std::snprintf(lines[1], winLineSize, "%d %s in %d:%02d", record.drops, record.drops == 1 ? "drop" : "drops",
                  total / 60, total % 60);
    std::snprintf(lines[2], winLineSize, "Press Enter or R to play again");
}
