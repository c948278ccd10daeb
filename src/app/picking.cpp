// Reading the hit records of a picking frame: print each one and take the bubble when it is near.
#include "app/picking.h"

#include "audio/sound.h"
#include "game/carry_bubble.h"
#include "game/game_state.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
constexpr int wordsPerRecord = 4;  // name count, min depth, max depth, the one name
// Depths read as signed: below this lies a nearest point from half the depth range up to about
// 7.1 units in front of the eye with the picking projection, so about 2 units beyond the fish.
constexpr std::int32_t nearEnoughDepth = -60000;

// The same 32 bits reinterpreted: depths in the upper half of the range read negative.
std::int32_t signedWord(std::uint32_t word)
{
    std::int32_t value = 0;
    std::memcpy(&value, &word, sizeof value);
    return value;
}
}  // namespace

bool recordNamesBubble(const std::uint32_t* record) { return signedWord(record[3]) >= bubbleSelectionName; }

bool recordTakesBubble(const std::uint32_t* record)
{
    return recordNamesBubble(record) && signedWord(record[1]) < nearEnoughDepth;
}

void processHits(int hitCount, const std::uint32_t* buffer)
{
    std::printf("-> %d hits\n", hitCount);
    // An overflow (-1) examines nothing; a count beyond the buffer is never read past its end.
    const int records = std::min(hitCount, selectionBufferWords / wordsPerRecord);
    for (int i = 0; i < records; ++i) {
        const std::uint32_t* record = buffer + i * wordsPerRecord;
        const std::int32_t minDepth = signedWord(record[1]);
        const std::int32_t name = signedWord(record[3]);
        std::printf("Number: %d, Min Z: %d, Max Z: %d, Name on stack: %d\n", signedWord(record[0]), minDepth,
                    signedWord(record[2]), name);
        // A bubble gone with the pyramid keeps its name but is no longer there to take.
        if (recordTakesBubble(record) && game.carryBubble.radius > 0.0f) {
            std::printf("----> TAKE IT ! \n");
            if (!game.carryBubble.carried) playSound(Sound::take, {game.carryBubble.x, game.carryBubble.y, game.carryBubble.z});
            game.carryBubble.carried = true;
        }
    }
    std::fflush(stdout);
}
