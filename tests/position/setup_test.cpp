// initboard, buildlists and setposition.
#include <gtest/gtest.h>

#include "board.h"
#include "position/material.h"

namespace talvik::test {
namespace {

// The board is checked first, with its squares and state slots, then the piece lists, square map
// and material derived from it. Squares are zero-based file and rank, White's pieces are positive
// and Black's negative, and side index 1 is White, 0 Black. List entries are numbered from 1 in
// board index order, which runs up one file before the next.
TEST(InitBoard, WritesTheStartPositionAndItsSlots) {
  Position pos;
  initboard(&pos);
  EXPECT_EQ(pos.at(0, 0), rook);
  EXPECT_EQ(pos.at(3, 0), queen);
  EXPECT_EQ(pos.at(4, 7), -king);
  EXPECT_EQ(pos.at(7, 6), -pawn);
  EXPECT_EQ(pos.at(4, 3), 0);
  EXPECT_EQ(pos[slotWhiteKingFile], 4);
  EXPECT_EQ(pos[slotWhiteKingRank], 0);
  EXPECT_EQ(pos[slotBlackKingFile], 4);
  EXPECT_EQ(pos[slotBlackKingRank], 7);
  EXPECT_EQ(pos[slotWhiteCastle], 3);
  EXPECT_EQ(pos[slotBlackCastle], 3);
  EXPECT_EQ(pos[slotEnPassant], 0);
  EXPECT_EQ(pos[slotSideToMove], white);
}

TEST(SetPosition, StartPositionListsFollowBoardIndexOrder) {
  Board b = startboard();
  EXPECT_EQ(b.lists.count(1), 16);
  EXPECT_EQ(b.lists.count(0), 16);
  // White: a1 rook 1, a2 pawn 2, b1 knight 3, ..., e1 king 9, ..., h2 pawn 16.
  EXPECT_EQ(b.lists.file(1, 1), 0);
  EXPECT_EQ(b.lists.rank(1, 1), 0);
  EXPECT_EQ(b.lists.file(1, 9), 4);
  EXPECT_EQ(b.lists.rank(1, 9), 0);
  EXPECT_EQ(b.lists.rank(1, 16), 1);
  // Black: a7 pawn 1, a8 rook 2, ..., e8 king 10, ..., h8 rook 16.
  EXPECT_EQ(b.lists.rank(0, 1), 6);
  EXPECT_EQ(b.lists.rank(0, 2), 7);
  EXPECT_EQ(b.lists.file(0, 10), 4);
  EXPECT_EQ(b.lists.rank(0, 10), 7);
  EXPECT_EQ(b.map[square(4, 0)], 9);
  EXPECT_EQ(b.map[square(4, 7)], 10);
  // Kings are counted too: 12000 of each 51000 is the king, the total a bare king has in the tests
  // below.
  EXPECT_EQ(b.material, (Material{{51000, 51000}}));
  const char* what = "";
  EXPECT_TRUE(b.consistent(&what)) << what;
}

TEST(SetPosition, SetsTheMaterialGlobals) {
  Board b = boardfromfen("4k3/8/8/8/8/8/8/3QK3 w - -");
  // Index 0 is Black's lone king and index 1 White's king and queen, so the balance is 21000 -
  // 12000 = 9000 in favour of side 1.
  EXPECT_EQ(b.material, (Material{{12000, 21000}}));
  EXPECT_EQ(materialState.materialBalance, 9000);
  EXPECT_EQ(materialState.strongerSide, 1);
}

TEST(SetPosition, TwoKingsOnly) {
  Board b = boardfromfen("8/8/3k4/8/8/2K5/8/8 w - -");
  EXPECT_EQ(b.lists.count(0), 1);
  EXPECT_EQ(b.lists.count(1), 1);
  EXPECT_EQ(b.material, (Material{{12000, 12000}}));
}

TEST(BuildLists, RenumbersAfterCapturesWithoutMarks) {
  Board b = boardfromfen("4k3/8/8/3p4/4P3/8/8/4K3 w - -");
  i32 entry = 0;
  // White's e4 pawn takes d5. The captured pawn's entry number comes back in entry; its file turns
  // to -1 but the count stays 2, so a walk over the list must skip marked entries.
  makemove(&b.key, white, &b.pos, &b.lists, &b.map, 4, 3, 3, 4, 0, &b.material, &entry);
  EXPECT_EQ(b.lists.file(0, entry), -1);
  EXPECT_EQ(b.lists.count(0), 2);
  PieceList fresh;
  SquareIndexMap map;
  // The rebuild starts from the board, where the captured pawn is gone, so Black's king moves up
  // from entry 2 to entry 1.
  buildlists(&b.pos, &fresh, &map);
  EXPECT_EQ(fresh.count(0), 1);
  EXPECT_EQ(fresh.count(1), 2);
  for (i32 si = 0; si < 2; ++si)
    for (i32 e = 1; e <= fresh.count(si); ++e) EXPECT_NE(fresh.file(si, e), -1);
  // d5 (board index 28) comes before e1 (32).
  EXPECT_EQ(fresh.file(1, 1), 3);
  EXPECT_EQ(fresh.file(1, 2), 4);
}

}  // namespace
}  // namespace talvik::test
