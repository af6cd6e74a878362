// The FEN reader, the castling mask and the admission test.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "board.h"

namespace talvik::test {
namespace {

// Follows a FEN text through the reader: the fields are scanned into a Position, castling rights
// without their rook are masked, and the admission test accepts the result or names the first
// thing wrong. Tables of texts fix which odd spellings are read leniently and which positions are
// refused, with the exact reason. Slot values that no text can express are written directly and
// given to admitposition. The last tests use broken and random texts, and run the move generator
// on whatever the reader lets through.
TEST(ReadFen, StartPositionEqualsInitBoard) {
  Position read;
  const char* what = "";
  ASSERT_EQ(readfen(startFen, &read, &what), 1) << what;
  Position start;
  initboard(&start);
  EXPECT_EQ(read, start);
  EXPECT_EQ(computekey(&read), computekey(&start));
}

TEST(ReadFen, EnPassantFieldNamesTheDoubleStepOfTheSideNotToMove) {
  Board b = boardfromfen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
  // The slot is the file counted from 1, with the sign of the side that made the step: e3 with
  // Black to move gives 5, and d6 with White to move gives -4.
  EXPECT_EQ(b.pos.enpassant(), 5);
  EXPECT_EQ(b.side, black);
  Board c = boardfromfen("rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6");
  EXPECT_EQ(c.pos.enpassant(), -4);
}

// A text the reader accepts and the fields it must yield. Castling values add 1 for the king side
// and 2 for the queen side.
struct LenientCase {
  const char* fen;
  i32 side;
  i32 whiteCastle;
  i32 blackCastle;
  i32 enPassant;
};

// GoogleTest prints a parameter through this operator; without it a failure would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& out, const LenientCase& c) { return out << c.fen; }

class Lenient : public testing::TestWithParam<LenientCase> {};

TEST_P(Lenient, ReadsAsTheReaderAlwaysHas) {
  const LenientCase& c = GetParam();
  Position pos;
  const char* what = "";
  ASSERT_EQ(readfen(c.fen, &pos, &what), 1) << c.fen << ": " << what;
  EXPECT_EQ(pos.sidetomove(), c.side) << c.fen;
  EXPECT_EQ(pos[slotWhiteCastle], c.whiteCastle) << c.fen;
  EXPECT_EQ(pos[slotBlackCastle], c.blackCastle) << c.fen;
  EXPECT_EQ(pos.enpassant(), c.enPassant) << c.fen;
}

// In the masking case both sides are given 3. White has only the h1 rook and keeps 1, while Black
// has only the a8 rook and keeps 2.
INSTANTIATE_TEST_SUITE_P(Fields, Lenient,
                         testing::Values(
                             // castling letters set bits from 0: "KQ" gives White 3
                             LenientCase{"r3k2r/8/8/8/8/8/8/R3K2R w KQ -", white, 3, 0, 0},
                             LenientCase{"r3k2r/8/8/8/8/8/8/R3K2R w Kq -", white, 1, 2, 0},
                             LenientCase{"r3k2r/8/8/8/8/8/8/R3K2R w qkQK -", white, 3, 3, 0},
                             // rights without their rook are masked
                             LenientCase{"r3k3/8/8/8/8/8/8/4K2R w KQkq -", white, 1, 2, 0},
                             // any side letter but 'w' is Black, also a missing one
                             LenientCase{"4k3/8/8/8/8/8/8/4K3 x - -", black, 0, 0, 0},
                             LenientCase{"4k3/8/8/8/8/8/8/4K3 W - -", black, 0, 0, 0},
                             LenientCase{"4k3/8/8/8/8/8/8/4K3", black, 0, 0, 0},
                             // trailing fields and anything after them are ignored
                             LenientCase{"4k3/8/8/8/8/8/8/4K3 w - - 12 40 and more", white, 0, 0,
                                         0},
                             // the en-passant field counts even when no pawn can capture
                             LenientCase{"4k3/8/8/8/4P3/8/8/4K3 b - e3", black, 0, 0, 5},
                             // its digit is not read; only its file and the side to move are
                             LenientCase{"4k3/8/8/8/4P3/8/8/4K3 b - e6", black, 0, 0, 5},
                             LenientCase{"4k3/8/8/8/4P3/8/8/4K3 b - e", black, 0, 0, 0},
                             LenientCase{"4k3/8/8/8/4P3/8/8/4K3 b - -e3", black, 0, 0, 0},
                             // the character that ends the castling field is consumed
                             LenientCase{"4k3/8/8/8/4P3/8/8/4K3 b -e3", black, 0, 0, 5},
                             // an empty rank run is an empty rank; blanks around fields
                             LenientCase{"4k3//8/8/8/8/8/4K3 w - -", white, 0, 0, 0},
                             LenientCase{"4k3/8/8/8/8/8/8/4K3   w   -   -", white, 0, 0, 0},
                             LenientCase{"4k3/8/8/8/8/8/8/4K3\tw\t-\t-", white, 0, 0, 0},
                             // the side field must be on the board's line
                             LenientCase{"4k3/8/8/8/8/8/8/4K3\nw KQkq -", black, 0, 0, 0}));

TEST(ReadFen, EmptyRankRunsKeepTheRanksAfterThem) {
  Position pos;
  const char* what = "";
  ASSERT_EQ(readfen("4k3//8/8/8/8/8/4K3 w - -", &pos, &what), 1) << what;
  EXPECT_EQ(pos.at(4, 0), king);
  EXPECT_EQ(pos.at(4, 7), -king);
  // Here the empty run is the last one, so rank 1 stays empty and White has no king.
  ASSERT_EQ(readfen("4k3/8/8/8/8/8/8/", &pos, &what), 0);
}

TEST(ReadFen, OverlongRanksKeepWritingOnFileH) {
  Position pos;
  const char* what = "";
  // The 3 after the king already reaches file h, so every R overwrites h1. The row of rooks counts
  // as one piece and does not break the limit of 16.
  ASSERT_EQ(readfen("4k3/8/8/8/8/8/8/4K3RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR w - -", &pos, &what), 1)
      << what;
  EXPECT_EQ(pos.at(4, 0), king);
  EXPECT_EQ(pos.at(5, 0), 0);
  EXPECT_EQ(pos.at(7, 0), rook);
  // A digit after a full rank empties file h again.
  EXPECT_EQ(readfen("4k3/8/8/8/8/8/8/7K1 w - -", &pos, &what), 0);
  EXPECT_STREQ(what, "White has no king");
}

// The reason is compared as text, so rewording a message in the reader means changing it here as
// well.
struct RejectCase {
  const char* fen;
  const char* what;
};

std::ostream& operator<<(std::ostream& out, const RejectCase& c) { return out << c.fen; }

class Rejected : public testing::TestWithParam<RejectCase> {};

TEST_P(Rejected, NamesWhatIsWrong) {
  Position pos;
  // Starts empty, so a refusal that gives no reason fails the comparison.
  const char* what = "";
  EXPECT_EQ(readfen(GetParam().fen, &pos, &what), 0) << GetParam().fen;
  EXPECT_STREQ(what, GetParam().what) << GetParam().fen;
}

// Each text breaks one rule where possible, as the first fault found is the one reported. The
// crowded boards hold 17 White and 18 Black pieces. In the en-passant cases the pawn is missing,
// belongs to the wrong side for the side to move, has its passed or start square filled, or stands
// on d6 instead of d5.
INSTANTIATE_TEST_SUITE_P(
    Unsound, Rejected,
    testing::Values(
        RejectCase{"8/8/8/8/8/8/8/4K3 w - -", "Black has no king"},
        RejectCase{"4k3/8/8/8/8/8/8/8 b - -", "White has no king"},
        RejectCase{"4k3/8/8/8/8/8/8/3KK3 w - -", "White has more than one king"},
        RejectCase{"3kk3/8/8/8/8/8/8/4K3 w - -", "Black has more than one king"},
        RejectCase{"4k3/8/8/8/8/NNNNNNNN/NNNNNNNN/4K3 w - -", "White has more than 16 pieces"},
        RejectCase{"4k3/pppppppp/pppppppp/p7/8/8/8/4K3 w - -", "Black has more than 16 pieces"},
        RejectCase{"4k2P/8/8/8/8/8/8/4K3 w - -", "a pawn stands on rank 8"},
        RejectCase{"4k3/8/8/8/8/8/8/p3K3 w - -", "a pawn stands on rank 1"},
        RejectCase{"4k3/4R3/8/8/8/8/8/4K3 w - -", "the side not to move is in check"},
        RejectCase{"4k3/8/8/8/8/8/3p4/4K3 b - -", "the side not to move is in check"},
        RejectCase{"4k3/8/8/8/8/8/8/4K3 b - e3",
                   "the en-passant field names a double step whose pawn is not there"},
        RejectCase{"4k3/8/8/8/4P3/8/8/4K3 w - e3",
                   "the en-passant field names a double step whose pawn is not there"},
        RejectCase{"4k3/8/8/8/4P3/4N3/8/4K3 b - e3",
                   "the en-passant field names a double step whose pawn is not there"},
        RejectCase{"4k3/8/8/8/4P3/8/4N3/4K3 b - e3",
                   "the en-passant field names a double step whose pawn is not there"},
        RejectCase{"4k3/8/3p4/8/8/8/8/4K3 w - d6",
                   "the en-passant field names a double step whose pawn is not there"}));

TEST(AdmitPosition, RejectsSlotsOutsideTheirEncodings) {
  Position start;
  initboard(&start);
  struct SlotCase {
    i32 slot;
    i32 value;
    const char* what;
  };
  // Most values lie just past the end of their range, such as 7 for a piece code or 9 and -9 for
  // the en-passant slot. The last case is in range, but a positive slot names a White double step
  // while White is to move.
  const SlotCase cases[] = {
      {square(4, 4), 7, "a square holds no piece code"},
      {square(4, 4), -1000, "a square holds no piece code"},
      {slotSideToMove, 0, "the side to move is neither 1 nor -1"},
      {slotWhiteCastle, 4, "White's castling value is not 0..3"},
      {slotBlackCastle, -1, "Black's castling value is not 0..3"},
      {slotEnPassant, 9, "the en-passant slot is not -8..8"},
      {slotEnPassant, -9, "the en-passant slot is not -8..8"},
      {slotEnPassant, 3, "the en-passant field names a double step of the side to move"},
  };
  for (const SlotCase& c : cases) {
    // Copied anew for each case, so only one slot is ever wrong.
    Position pos = start;
    pos[c.slot] = c.value;
    const char* what = "";
    EXPECT_EQ(admitposition(&pos, &what), 0) << c.what;
    EXPECT_STREQ(what, c.what);
  }
  // The admission test refuses a right without its rook and does not mend it. Masking first turns
  // White's 3 into 2, the queen side alone, and the same position is then admitted.
  Position noRook = start;
  noRook.at(7, 0) = 0;
  const char* what = "";
  EXPECT_EQ(admitposition(&noRook, &what), 0);
  EXPECT_STREQ(what, "White may castle with a rook that is not on its corner");
  maskcastling(&noRook);
  EXPECT_EQ(noRook[slotWhiteCastle], castleQueenSide);
  EXPECT_EQ(admitposition(&noRook, &what), 1);
}

TEST(AdmitPosition, RecordsTheKingSlots) {
  Position pos;
  // scanfen is used without readfen, so the call to admitposition is the test's own. The White
  // king on f3 must give file 5 and rank 2, and the Black king on c6 file 2 and rank 5.
  scanfen("8/8/2k5/8/8/5K2/8/8 w - -", &pos);
  const char* what = "";
  ASSERT_EQ(admitposition(&pos, &what), 1) << what;
  EXPECT_EQ(pos.kingfile(white), 5);
  EXPECT_EQ(pos.kingrank(white), 2);
  EXPECT_EQ(pos.kingfile(black), 2);
  EXPECT_EQ(pos.kingrank(black), 5);
}

// Whatever the text, the reader stays inside its buffers (the sanitizer build
// checks that) and either rejects it or gives a position the generator can
// work on.
class Malformed : public testing::TestWithParam<std::string> {};

TEST_P(Malformed, IsRejectedOrReadCleanly) {
  Position pos;
  const char* what = "";
  if (readfen(GetParam().c_str(), &pos, &what) == 0) {
    // A refusal must always come with a reason, whichever text caused it.
    EXPECT_NE(std::string(what), "");
    return;
  }
  Board b;
  b.pos = pos;
  // Derives the key, lists, map and material from the position. It has to come before the
  // consistency check and the move generation, which work on those records.
  setposition(&b.key, &b.pos, &b.lists, &b.map, &b.material);
  ASSERT_TRUE(b.consistent(&what)) << what;
  MoveList list;
  const i32 last = legalmoves(pos.sidetomove(), &list, &b.pos, 0);
  // The generator gets a pointer to the position and must hand it back unchanged.
  EXPECT_EQ(b.pos, pos);
  // last is the index of the final move, not a count, so a value of -1 for no moves skips the
  // loop.
  for (i32 i = 0; i <= last; ++i) {
    const Move& m = list[i];
    EXPECT_TRUE(m.fromFile >= 0 && m.fromFile < 8 && m.toRank >= 0 && m.toRank < 8);
  }
}

// Gives an empty string when n is 0 or less.
std::string repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The long texts run far past the 64 squares and past any normal field length. Bytes from \x80 up
// are negative where char is signed, which would matter to code that uses a character as an index.
INSTANTIATE_TEST_SUITE_P(
    Texts, Malformed,
    testing::Values(
        std::string(""), std::string(" "), std::string("/"), std::string("////////////"),
        std::string("8/8/8/8/8/8/8/8/8/8/8/8/8"), std::string("rnbqkbnr/ppp"),
        std::string("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR"),
        std::string("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w"),
        std::string("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkqKQkqKQkqKQkq"),
        std::string("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e"),
        std::string("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e9"),
        std::string("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq z3"),
        std::string("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq h3"),
        std::string("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq a6"),
        std::string("99999999/8/8/8/8/8/8/8 w"), std::string("0/0/0/0/0/0/0/0"), std::string("kK"),
        std::string("Kk w"), std::string("K6k w"), std::string("Kk6 w"), std::string("k/K w - -"),
        std::string("8/8/8/8/8/8/8/kK4 b - -"), repeated("K", 5000), repeated("k1", 3000) + " w",
        repeated("/", 5000), repeated("8/", 2000) + " w - -",
        std::string("4k3/8/8/8/8/8/8/4K3 w ") + repeated("K", 4000),
        std::string("\xff\xfe\xfd\x80\x7f\x01 w - -"),
        std::string("4k3/8/8/8/8/8/8/4K3 \xff \xfe \x80"),
        std::string("4k3/8\x80/8/8/8/8/8/4K3 w - -"),
        std::string("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR\r\nw KQkq -")));

// Texts built at random from FEN characters, separators and stray bytes:
// each is rejected or read into a position the generator can work on, and
// the move parser given random words of the same kind stays inside them too.
TEST(ReadFen, RandomTextsAreRejectedOrReadCleanly) {
  // Digits, piece letters and castling letters occur more than once and are therefore drawn more
  // often, which makes readable texts likelier.
  constexpr char alphabet[] = "12345678PNBRQKpnbrqk/ wb-KQkqabcdefgh0912345678=xo\t\n\x80\xff";
  // The fixed seed repeats the same texts on each run with one standard library. Another library
  // may draw differently, because the standard does not fix how the distributions work.
  std::mt19937 random(20261218);
  // sizeof counts the closing zero byte, so the last usable index is two less than it.
  std::uniform_int_distribution<size_t> pick(0, sizeof alphabet - 2);
  std::uniform_int_distribution<int> length(0, 90);
  i32 admitted = 0;
  for (int n = 0; n < 3000; ++n) {
    std::string fen;
    // The length is drawn once, when the loop starts, and may be 0.
    for (int i = length(random); i > 0; --i) fen += alphabet[pick(random)];
    // Half of them start from a sound board so that the later fields get read.
    if (n % 2 == 0) fen = "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R" + fen;
    Position pos;
    const char* what = "";
    if (!readfen(fen.c_str(), &pos, &what)) continue;
    ++admitted;
    Board b;
    b.pos = pos;
    setposition(&b.key, &b.pos, &b.lists, &b.map, &b.material);
    // Stops the test at the first bad text and prints it, as the random input is not visible
    // otherwise.
    ASSERT_TRUE(b.consistent(&what)) << fen << ": " << what;
    MoveList list;
    const i32 last = legalmoves(pos.sidetomove(), &list, &b.pos, 0);
    ASSERT_EQ(b.pos, pos) << fen;
    // The second half of the text serves as the move word. The offset never passes the closing
    // zero byte, so the pointer is valid for any length.
    const i32 index =
        parsemove(fen.c_str() + fen.size() / 2, pos.sidetomove(), &b.pos, &list, last);
    // -1 stands for no match. With no legal moves last is -1 as well, and then it is the only
    // result that passes.
    EXPECT_GE(index, -1);
    EXPECT_LE(index, last);
  }
  // Guards the loop itself: if the reader refused nearly everything, the checks above would hardly
  // run and the test would pass without proving much.
  EXPECT_GT(admitted, 100);
}

}  // namespace
}  // namespace talvik::test
