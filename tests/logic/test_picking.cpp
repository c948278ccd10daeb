// Reading the hit records of a picking frame: the console lines and when the bubble is taken.
#include "app/picking.h"
#include "game/carry_bubble.h"
#include "game/game_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Checks processHits by feeding it hand-made hit buffers and reading back what it prints and
// whether it sets carryBubble.carried. Records are laid out by bufferOf, and printedBy runs the
// call with standard output captured. The flag is a global that outlives each call, so every check
// starts by lowering it.
struct Record {
    std::uint32_t minDepth;
    std::uint32_t maxDepth;
    std::uint32_t name;
};

std::vector<std::uint32_t> bufferOf(const std::vector<Record>& records)
{
    // The zero fill makes any slot past the given records read as zeros. The loop does not check
    // bounds, so callers must pass no more records than the buffer holds, four words each.
    std::vector<std::uint32_t> buffer(selectionBufferWords, 0u);
    for (std::size_t i = 0; i < records.size(); ++i) {
        buffer[i * 4] = 1;
        buffer[i * 4 + 1] = records[i].minDepth;
        buffer[i * 4 + 2] = records[i].maxDepth;
        buffer[i * 4 + 3] = records[i].name;
    }
    return buffer;
}

std::string printedBy(int hitCount, const std::vector<std::uint32_t>& buffer)
{
    ::testing::internal::CaptureStdout();
    processHits(hitCount, buffer.data());
    return ::testing::internal::GetCapturedStdout();
}

struct HitCase {
    const char* name;
    std::vector<Record> records;
    const char* printed;
    bool taken;
};

TEST(ProcessHits, PrintsEveryRecordSignedAndTakesOnlyANearBubble)
{
    const HitCase cases[] = {
        {"no hit", {}, "-> 0 hits\n", false},
        {"near bubble",
         {{0xFFFF0000u, 0xFFFF8000u, 10}},
         "-> 1 hits\nNumber: 1, Min Z: -65536, Max Z: -32768, Name on stack: 10\n----> TAKE IT ! \n", true},
        {"bubble just beyond reach",
         {{0xFFFF15A0u, 0xFFFF8000u, 10}},
         "-> 1 hits\nNumber: 1, Min Z: -60000, Max Z: -32768, Name on stack: 10\n", false},
        {"bubble in the near half of the depth range",
         {{0x7FFFFFFFu, 0x7FFFFFFFu, 10}},
         "-> 1 hits\nNumber: 1, Min Z: 2147483647, Max Z: 2147483647, Name on stack: 10\n", false},
        {"fish and scenery are never taken",
         {{0xFFFF0000u, 0xFFFF0000u, 1}, {0x80000000u, 0x80000001u, 0}},
         "-> 2 hits\nNumber: 1, Min Z: -65536, Max Z: -65536, Name on stack: 1\n"
         "Number: 1, Min Z: -2147483648, Max Z: -2147483647, Name on stack: 0\n",
         false},
        {"every qualifying record takes it again",
         {{0xFFFF0000u, 0xFFFF0000u, 0}, {0xFFFF0000u, 0xFFFF0001u, 10}, {0x90000000u, 0x90000000u, 11}},
         "-> 3 hits\nNumber: 1, Min Z: -65536, Max Z: -65536, Name on stack: 0\n"
         "Number: 1, Min Z: -65536, Max Z: -65535, Name on stack: 10\n----> TAKE IT ! \n"
         "Number: 1, Min Z: -1879048192, Max Z: -1879048192, Name on stack: 11\n----> TAKE IT ! \n",
         true},
    };
    for (const HitCase& hitCase : cases) {
        SCOPED_TRACE(hitCase.name);
        game.carryBubble.carried = false;
        game.carryBubble.radius = 0.5f;
        EXPECT_EQ(printedBy(static_cast<int>(hitCase.records.size()), bufferOf(hitCase.records)), hitCase.printed);
        EXPECT_EQ(game.carryBubble.carried, hitCase.taken);
    }
    game.carryBubble.carried = false;
    game.carryBubble.radius = 0.0f;
}

TEST(ProcessHits, AnOverflowPrintsMinusOneAndExaminesNothing)
{
    game.carryBubble.carried = false;
    const std::vector<Record> nearBubbles(16, Record{0xFFFF0000u, 0xFFFF0000u, 10});
    EXPECT_EQ(printedBy(-1, bufferOf(nearBubbles)), "-> -1 hits\n");
    EXPECT_FALSE(game.carryBubble.carried);
}

TEST(ProcessHits, ACountBeyondTheBufferReadsNoFurtherThanItsEnd)
{
    game.carryBubble.carried = false;
    const std::vector<Record> farRecords(16, Record{1u, 2u, 0});
    const std::string printed = printedBy(40, bufferOf(farRecords));
    std::size_t lines = 0;
    for (const char c : printed) lines += c == '\n';
    EXPECT_EQ(lines, 17u);
    EXPECT_FALSE(game.carryBubble.carried);
}
}  // namespace
