// The history heuristic: credits, limits and ageing.
#include "search/history.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/platform.h"
#include "search/tables.h"
#include "search/tables_board.h"

namespace talvik::test {
namespace {

using test::boardwith;
using test::movefrom;

TEST(HistoryIndex, FollowsSideTypeAndSquares) {
  struct Case {
    i32 side, type, ff, fr, tf, tr, index;
  };
  // The expected layout is side and type in the lowest place, 2 * (type - 1) plus 1 for White,
  // then 12 * (ff + 8 * fr + 64 * tf + 512 * tr). For e2e4 the squares give 4 + 8 + 4 * 64 + 3 *
  // 512. The last case, 11 + 12 * 4095 = 49151, must be the table's last counter.
  const Case cases[] = {
      {black, pawn, 0, 0, 0, 0, 0},
      {white, pawn, 0, 0, 0, 0, 1},
      {black, king, 0, 0, 0, 0, 10},
      {white, pawn, 4, 1, 4, 3, 1 + 12 * (4 + 8 + 256 + 1536)},     // e2e4
      {black, knight, 6, 7, 5, 5, 2 + 12 * (6 + 56 + 320 + 2560)},  // g8f6
      {white, king, 7, 7, 7, 7, historySize - 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(historyindex(c.side, c.type, c.ff, c.fr, c.tf, c.tr), c.index);
  }
}

TEST(HistoryIndex, GivesEveryMoveItsOwnCounter) {
  // There are 12 * 64 * 64 = 49152 combinations. A count of exactly one everywhere shows both that
  // no two moves share a counter and that no counter is left unused.
  std::vector<int> seen(historySize, 0);
  for (i32 side : {white, black})
    for (i32 type = pawn; type <= king; ++type)
      for (i32 ff = 0; ff < 8; ++ff)
        for (i32 fr = 0; fr < 8; ++fr)
          for (i32 tf = 0; tf < 8; ++tf)
            for (i32 tr = 0; tr < 8; ++tr) ++seen[historyindex(side, type, ff, fr, tf, tr)];
  for (i32 i = 0; i < historySize; ++i) ASSERT_EQ(seen[i], 1) << i;
}

TEST(HistoryCredit, DoublesWithDepthUnderBothCaps) {
  struct Case {
    i32 before, d, after;
  };
  // The cap is 2097151 = 2^21 - 1. The full 2^d is added only while the counter is below 2^20 and
  // d is at most 20, so the sum cannot pass the cap: 1048575 + 1048576 just reaches it. Otherwise
  // the credit is one, or nothing at the cap.
  const Case cases[] = {
      {0, 0, 1},
      {0, 3, 8},
      {5, 20, 5 + 1048576},
      {1048575, 20, 2097151},  // the last doubling reaches the cap exactly
      {1048576, 1, 1048577},   // past the doubling cap only ones are added
      {0, 21, 1},              // too deep a credit adds one
      {2097150, 0, 2097151},
      {2097150, 25, 2097151},
      {2097151, 0, 2097151},  // the cap itself takes nothing more
      {2097151, 30, 2097151},
  };
  HistoryTable h{};
  for (const Case& c : cases) {
    h.counter[7] = c.before;
    credithistory(&h, 7, c.d);
    EXPECT_EQ(h.counter[7], c.after) << c.before << " + 2^" << c.d;
  }
}

TEST(HistoryCredit, CreditDepthCountsWholePliesAndRewardsFailHighs) {
  EXPECT_EQ(historycreditdepth(0, -5, 1), 0);
  EXPECT_EQ(historycreditdepth(7, -5, 1), 0);
  // Part plies are dropped, so 7 gives 0 and 23 gives 2. With the second argument above the third,
  // the same 23 gives 4.
  EXPECT_EQ(historycreditdepth(23, -5, 1), 2);
  EXPECT_EQ(historycreditdepth(23, 5, 1), 4);
}

TEST(HistoryCredit, ReadsTheMoversTypeFromTheBoard) {
  HistoryTable h{};
  // The moves carry no piece type, so the credit has to be given while the piece still stands on
  // its from square. Black's pieces are negative on the board, and the sign must not reach the
  // index.
  const Position pos = boardwith({{"e1", king}, {"g1", knight}, {"e8", -king}, {"d5", -knight}});
  const Move white_ = movefrom("g1f3");
  const Move black_ = movefrom("d5f4");
  creditmove(&h, &pos, white, &white_, 4);
  creditmove(&h, &pos, black, &black_, 2);
  // Depths 4 and 2 add 2^4 = 16 and 2^2 = 4. The side is part of the index, so both colours share
  // one table without mixing.
  EXPECT_EQ(h.counter[historyindex(white, knight, 6, 0, 5, 2)], 16);
  EXPECT_EQ(h.counter[historyindex(black, knight, 3, 4, 5, 3)], 4);
}

TEST(HistoryNormalisation, ScalesEachSideToAMaximumOf1024) {
  HistoryTable h{};
  const i32 w1 = historyindex(white, pawn, 4, 1, 4, 3);
  const i32 w2 = historyindex(white, knight, 6, 0, 5, 2);
  const i32 w3 = historyindex(white, queen, 3, 0, 7, 4);
  const i32 b1 = historyindex(black, pawn, 4, 6, 4, 4);
  const i32 b2 = historyindex(black, rook, 0, 7, 0, 0);
  // The largest value a counter can be credited to. Times 1024 it is 2147482624, just below the
  // 32-bit signed limit of 2147483647, so raising the cap could overflow the scaling.
  h.counter[w1] = 2097151;
  h.counter[w2] = 1048575;
  h.counter[w3] = 2047;
  h.counter[b1] = 3;
  h.counter[b2] = 1;
  normalisehistory(&h);
  EXPECT_EQ(h.counter[w1], 1024);
  EXPECT_EQ(h.counter[w2], 511);  // 1048575 * 1024 / 2097151, truncated
  // Each side is divided by its own maximum, so Black's 3 becomes 1024 just as White's 2097151
  // does, and Black's 1 becomes 1024 / 3 = 341. White's 2047 comes to just under one and is
  // truncated to 0.
  EXPECT_EQ(h.counter[w3], 0);
  EXPECT_EQ(h.counter[b1], 1024);
  EXPECT_EQ(h.counter[b2], 341);
  // Normalising a normalised table changes nothing.
  normalisehistory(&h);
  EXPECT_EQ(h.counter[b2], 341);
}

TEST(HistoryNormalisation, LeavesAnEmptyTableEmpty) {
  HistoryTable h{};
  h.counter[historyindex(white, bishop, 2, 0, 5, 3)] = 10;
  normalisehistory(&h);
  EXPECT_EQ(h.counter[historyindex(white, bishop, 2, 0, 5, 3)], 1024);
  // Even indices are Black's. With no credit at all Black's maximum is 0, and the scaling must not
  // divide by it.
  for (i32 i = 0; i < historySize; i += 2) ASSERT_EQ(h.counter[i], 0) << i;
}

TEST(FlushTables, EmptiesTheHistoryAndBothTables) {
  // flushtables takes no arguments and works on the global tables, so the test fills those and
  // releases them at the end.
  ASSERT_EQ(allocatetables(&transpositionTables, 6, physicalmemory()), 1);
  transpositionTables.searchAge = 77;
  for (i32 i = 0; i < 64; ++i) {
    const TableEntry used{1, 2, 3, 4, 1, 1, 1, 1, 0, 5, 6, 7, 8};
    writeslot(&transpositionTables, &transpositionTables.lowerBoundTable[i], used);
    writeslot(&transpositionTables, &transpositionTables.upperBoundTable[i], used);
  }
  for (i32 i = 0; i < historySize; ++i) historyTable.counter[i] = i;
  flushtables();
  EXPECT_EQ(transpositionTables.searchAge, 0);
  for (i32 i = 0; i < historySize; ++i) ASSERT_EQ(historyTable.counter[i], 0) << i;
  normalisehistory(&historyTable);
  for (i32 i = 0; i < historySize; ++i) ASSERT_EQ(historyTable.counter[i], 0) << i;
  for (i32 i = 0; i < 64; ++i) {
    // The values 100, -4000 and 255 mark an empty slot. The entry written above holds none of
    // them, so a slot that was not flushed would show.
    EXPECT_EQ(readslot(&transpositionTables, &transpositionTables.lowerBoundTable[i]).pieceFrom,
              100);
    EXPECT_EQ(
        readslot(&transpositionTables, &transpositionTables.upperBoundTable[i]).remainingDepth,
        -4000);
    EXPECT_EQ(readslot(&transpositionTables, &transpositionTables.upperBoundTable[i]).age, 255);
  }
  releasetables(&transpositionTables);
}

}  // namespace
}  // namespace talvik::test
