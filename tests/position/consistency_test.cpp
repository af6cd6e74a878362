// positionok: each record derived from the board is checked against it.
#include <gtest/gtest.h>

#include <functional>

#include "board.h"

namespace talvik::test {
namespace {

// Only Black has castling rights here and White has a pawn on a7, so the records are tested on
// something less regular than the start position.
TEST(PositionOk, AcceptsWhatSetPositionBuilds) {
  Board b = boardfromfen("r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -");
  const char* what = "";
  EXPECT_TRUE(b.consistent(&what)) << what;
  // Null for the lists, map, key and material leaves those comparisons out, and the board must
  // still pass by itself.
  EXPECT_EQ(positionok(&b.pos, nullptr, nullptr, nullptr, nullptr, &what), 1);
}

struct Corruption {
  // The message expected from the check, which also labels the case when it fails.
  const char* what;
  std::function<void(Board*)> corrupt;
};

// One change often upsets several records. Taking the rook off h8 also leaves the bitboards and
// lists stale, yet the castling message is expected, so the table fixes which check speaks first
// as well as what each one finds.
TEST(PositionOk, FindsEachKindOfDisagreement) {
  const Corruption corruptions[] = {
      {"the key differs from the board's", [](Board* b) { b->key.low ^= 1; }},
      {"the material differs from the board's", [](Board* b) { b->material[1] -= 1000; }},
      {"a list entry does not name its piece", [](Board* b) { b->lists.rank(1, 1) = 5; }},
      {"a list entry does not name its piece",
       [](Board* b) { b->map[square(4, 1)] = b->map[square(3, 1)]; }},
      {"a piece is missing from the lists or map",
       [](Board* b) {
         // The knight gets a map entry but none in the lists, so only the walk from the board
         // towards the lists can notice it.
         b->pos.at(4, 3) = knight;
         b->map[square(4, 3)] = 1;
       }},
      {"a list entry does not name its piece", [](Board* b) { b->lists.count(0) = 17; }},
      {"White's king slots do not name its king", [](Board* b) { b->pos.kingfile(white) = 3; }},
      {"Black's castling rights do not fit its rooks", [](Board* b) { b->pos.at(7, 7) = 0; }},
      {"a side has a second king", [](Board* b) { b->pos.at(4, 3) = king; }},
      {"a square holds no piece code", [](Board* b) { b->pos.at(4, 3) = 9; }},
      {"the en-passant slot is out of range", [](Board* b) { b->pos.enpassant() = 9; }},
      {"the piece bitboards differ from the board",
       [](Board* b) { b->pos.pieceBits[1][knight] ^= std::uint64_t{1} << square(4, 3); }},
      {"the piece bitboards differ from the board",
       [](Board* b) { b->pos.pieceBits[0][0] &= ~(std::uint64_t{1} << square(4, 7)); }},
  };
  for (const Corruption& c : corruptions) {
    // A new board for each case keeps the corruptions from adding up.
    Board b = startboard();
    c.corrupt(&b);
    const char* what = "";
    EXPECT_FALSE(b.consistent(&what)) << c.what;
    EXPECT_STREQ(what, c.what);
  }
}

}  // namespace
}  // namespace talvik::test
