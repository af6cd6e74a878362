// Stored-move validation against the generator.
#include "search/movevalid.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "fenboard.h"
#include "position/keys.h"
#include "search/tables_board.h"

namespace talvik::test {
namespace {

using test::movefrom;

// Takes the move as text and the side separately, so a test can ask about a side that is not to
// move in the position.
i32 valid(Position* pos, i32 side, const char* move) {
  const Move m = movefrom(move);
  return movevalid(pos, side, m.fromFile, m.fromRank, m.toFile, m.toRank, m.promotion);
}

// The side is given apart from the FEN because movevalid goes by its argument: the black castling
// rows use a FEN with White to move.
struct Case {
  const char* what;
  const char* fen;
  i32 side;
  const char* move;
  i32 expected;
};

// GoogleTest finds this overload through the namespace of Case, so it must stay beside the struct.
// Failures then show the description instead of the raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class MoveValidCases : public ::testing::TestWithParam<Case> {};

TEST_P(MoveValidCases, AcceptsOnlyWhatTheRulesAllow) {
  const Case& c = GetParam();
  Position pos = positionfromfen(c.fen);
  // movevalid takes a mutable position, so the copy proves that whatever it changes while testing
  // a move is put back, for accepted and rejected moves alike.
  const Position before = pos;
  EXPECT_EQ(valid(&pos, c.side, c.move), c.expected) << c.what;
  EXPECT_EQ(pos, before) << c.what;
}

constexpr const char* castleFen = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";

// The rows fix how far validation goes. A pinned knight may leave its line (1), so exposing one's
// own king is not checked for other pieces, while king steps and castling do look at attacks. When
// the king backs away from e2 to e1 with a rook on e8, e1 counts as attacked only if the king no
// longer blocks e2. Queen-side castling needs b1 empty but not free of attack, since the king
// crosses only d1 and c1.
const Case cases[] = {
    // Promotions.
    {"push to the last rank without a piece", "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", white, "b7b8", 0},
    {"push to the last rank as a queen", "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", white, "b7b8q", 1},
    {"push to the last rank as a knight", "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", white, "b7b8n", 1},
    {"promotion to a king", "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", white, "b7b8k", 0},
    {"promotion to a pawn", "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", white, "b7b8p", 0},
    {"ordinary push with a promotion", "4k3/8/8/8/8/8/1P6/4K3 w - - 0 1", white, "b2b3q", 0},
    {"black promotes on the first rank", "4k3/8/8/8/8/8/1p6/4K3 b - - 0 1", black, "b2b1r", 1},
    {"black push to the first rank without a piece", "4k3/8/8/8/8/8/1p6/4K3 b - - 0 1", black,
     "b2b1", 0},
    {"knight move with a promotion", "4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", white, "b1c3q", 0},
    // Pawn steps.
    {"double step from the start rank", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", white, "e2e4", 1},
    {"double step over a piece", "4k3/8/8/8/8/4n3/4P3/4K3 w - - 0 1", white, "e2e4", 0},
    {"double step onto a piece", "4k3/8/8/8/4n3/8/4P3/4K3 w - - 0 1", white, "e2e4", 0},
    {"double step off the start rank", "4k3/8/8/8/8/4P3/8/4K3 w - - 0 1", white, "e3e5", 0},
    {"push onto a piece", "4k3/8/8/8/8/4n3/4P3/4K3 w - - 0 1", white, "e2e3", 0},
    {"diagonal step to an empty square", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", white, "e2d3", 0},
    {"capture", "4k3/8/8/8/8/3n4/4P3/4K3 w - - 0 1", white, "e2d3", 1},
    {"backwards", "4k3/8/8/8/8/4P3/8/4K3 w - - 0 1", white, "e3e2", 0},
    {"black double step", "4k3/3p4/8/8/8/8/8/4K3 b - - 0 1", black, "d7d5", 1},
    // En passant.
    {"en passant on the named file", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", white, "e5d6", 1},
    {"en passant without a double step", "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", white, "e5d6", 0},
    {"en passant on the other file", "4k3/8/8/2ppP3/8/8/8/4K3 w - d6 0 1", white, "e5f6", 0},
    {"black en passant", "4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", black, "e4d3", 1},
    {"black en passant on the right", "4k3/8/8/8/4pP2/8/8/4K3 b - f3 0 1", black, "e4f3", 1},
    // Sliding pieces.
    {"rook along a blocked rank", "4k3/8/8/8/R1p3n1/8/8/4K3 w - - 0 1", white, "a4g4", 0},
    {"rook takes the blocking piece", "4k3/8/8/8/R1p3n1/8/8/4K3 w - - 0 1", white, "a4c4", 1},
    {"rook onto its own piece", "4k3/8/8/8/R1P5/8/8/4K3 w - - 0 1", white, "a4c4", 0},
    {"rook on a diagonal", "4k3/8/8/8/R7/8/8/4K3 w - - 0 1", white, "a4b5", 0},
    {"bishop through a piece", "4k3/8/8/8/8/2p5/8/B3K3 w - - 0 1", white, "a1d4", 0},
    {"bishop to the blocker", "4k3/8/8/8/8/2p5/8/B3K3 w - - 0 1", white, "a1c3", 1},
    {"bishop along a file", "4k3/8/8/8/8/8/8/B3K3 w - - 0 1", white, "a1a5", 0},
    {"queen as a rook", "4k3/8/8/8/8/8/8/Q3K3 w - - 0 1", white, "a1a8", 1},
    {"queen as a bishop", "4k3/8/8/8/8/8/8/Q3K3 w - - 0 1", white, "a1h8", 1},
    {"queen as a knight", "4k3/8/8/8/8/8/8/Q3K3 w - - 0 1", white, "a1b3", 0},
    {"knight jump over pieces", "4k3/8/8/8/8/PPP5/PPP5/1N2K3 w - - 0 1", white, "b1c3", 0},
    {"knight jump", "4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", white, "b1a3", 1},
    // Pieces and squares.
    {"the other side's piece", "4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", black, "b1a3", 0},
    {"an empty from-square", "4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", white, "c1a3", 0},
    {"pinned piece moves off the line", "4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1", white, "e2c3", 1},
    // King steps.
    {"king step to a safe square", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", white, "e1d2", 1},
    {"king step into a pawn's reach", "4k3/8/8/8/8/4p3/8/4K3 w - - 0 1", white, "e1d2", 0},
    {"king step beside a pawn", "4k3/8/8/8/8/4p3/8/4K3 w - - 0 1", white, "e1d1", 1},
    {"king backs away along the rook's file", "4r1k1/8/8/8/8/8/4K3/8 w - - 0 1", white, "e2e1", 0},
    {"king backs away along the bishop's diagonal", "6k1/8/8/8/8/2b5/3K4/8 w - - 0 1", white,
     "d2e1", 0},
    {"king captures a defended piece", "4k3/8/8/8/8/3r4/3r4/4K3 w - - 0 1", white, "e1d2", 0},
    {"king captures an undefended piece", "4k3/8/8/8/8/8/3r4/4K3 w - - 0 1", white, "e1d2", 1},
    {"king next to the other king", "8/8/8/8/8/3k4/8/4K3 w - - 0 1", white, "e1e2", 0},
    {"king jumps two ranks", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", white, "e1e3", 0},
    // Castling.
    {"castling king side", castleFen, white, "e1g1", 1},
    {"castling queen side", castleFen, white, "e1c1", 1},
    {"black castling king side", castleFen, black, "e8g8", 1},
    {"black castling queen side", castleFen, black, "e8c8", 1},
    {"castling out of check", "r3k2r/8/8/8/8/8/4r3/R3K2R w KQkq - 0 1", white, "e1g1", 0},
    {"castling across an attacked square", "r3k2r/8/8/8/8/8/5r2/R3K2R w KQkq - 0 1", white, "e1g1",
     0},
    {"castling onto an attacked square", "r3k2r/8/8/8/8/8/6r1/R3K2R w KQkq - 0 1", white, "e1g1",
     0},
    {"castling queen side across d1", "r3k2r/8/8/8/8/8/3r4/R3K2R w KQkq - 0 1", white, "e1c1", 0},
    {"castling queen side with b1 attacked", "r3k2r/8/8/8/8/8/1r6/R3K2R w KQkq - 0 1", white,
     "e1c1", 1},
    {"castling queen side with b1 occupied", "r3k2r/8/8/8/8/8/8/RN2K2R w KQkq - 0 1", white,
     "e1c1", 0},
    {"castling king side with g1 occupied", "r3k2r/8/8/8/8/8/8/R3K1NR w KQkq - 0 1", white, "e1g1",
     0},
    {"castling without the right", "r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1", white, "e1g1", 0},
    {"castling queen side without the right", "r3k2r/8/8/8/8/8/8/R3K2R w Kkq - 0 1", white, "e1c1",
     0},
    {"king steps onto the passed-over square", castleFen, white, "e1f1", 1},
};

INSTANTIATE_TEST_SUITE_P(Rules, MoveValidCases, ::testing::ValuesIn(cases));

// The board has no rooks, yet both castlings are accepted. Code that moves or captures a rook must
// therefore clear the matching right, since movevalid will not notice that the rook is gone.
TEST(MoveValid, LooksAtTheCastlingBitsNotTheRook) {
  Position pos = positionfromfen("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  pos.castling(white) = castleKingSide | castleQueenSide;
  EXPECT_EQ(valid(&pos, white, "e1g1"), 1);
  EXPECT_EQ(valid(&pos, white, "e1c1"), 1);
}

TEST(MoveValid, TakesEnPassantOnlyFromTheFifthRank) {
  // Black's last move was a double step on the d-file.
  Position pos = test::boardwith({{"e1", king}, {"e8", -king}, {"e4", pawn}, {"e5", pawn}});
  // The slot holds file + 1, negative after Black's double step and positive after White's. The
  // d-file is 3, so it becomes -4 here; adding one keeps the a-file apart from zero.
  pos.enpassant() = -(3 + 1);
  EXPECT_EQ(valid(&pos, white, "e5d6"), 1);
  // The e4 pawn is also next to the d-file, so a test of the file alone would let it through. The
  // from-rank has to be checked as well.
  EXPECT_EQ(valid(&pos, white, "e4d5"), 0);
  // The same for Black from its fourth rank.
  pos = test::boardwith({{"e1", king}, {"e8", -king}, {"e4", -pawn}, {"e5", -pawn}});
  pos.enpassant() = 3 + 1;
  EXPECT_EQ(valid(&pos, black, "e4d3"), 1);
  EXPECT_EQ(valid(&pos, black, "e5d4"), 0);
  // A slot of the side's own double step gives it nothing.
  pos.enpassant() = -(3 + 1);
  // The sign now says that Black itself made the double step, so the move that was valid with +4
  // is refused.
  EXPECT_EQ(valid(&pos, black, "e4d3"), 0);
}

// Calls movevalid directly with raw numbers. Squares are numbered file * 8 + rank, so rank -1 on
// the e-file would be 4 * 8 - 1 = 31, which is d8: a range check on the square number alone would
// miss it, and file and rank must be tested separately.
TEST(MoveValid, RejectsSquaresOffTheBoard) {
  Position pos = positionfromfen("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  EXPECT_EQ(movevalid(&pos, white, 4, 0, 8, 0, 0), 0);
  EXPECT_EQ(movevalid(&pos, white, 4, 0, 4, -1, 0), 0);
  EXPECT_EQ(movevalid(&pos, white, -1, 0, 4, 0, 0), 0);
}

// ---- movevalid against the move generator ----

std::vector<std::string> testpositions() {
  std::vector<std::string> fens;
  // A file that cannot be opened simply yields no lines; the size check in the property test is
  // what notices a set that has shrunk.
  for (const char* name : {"bratko-kopec.epd", "wac.epd"}) {
    std::ifstream in(std::string(TALVIK_TEST_DATA) + "/" + name);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty()) fens.push_back(line);
    }
  }
  // Castling and en passant in every form.
  fens.push_back("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  fens.push_back("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1");
  fens.push_back("r3k2r/pppq1ppp/2n2n2/3pp3/1bB1P3/2NP1N2/PPPBQPPP/R3K2R w KQkq - 0 1");
  fens.push_back("r3k2r/8/8/3pP3/8/8/8/R3K2R w KQkq d6 0 1");
  fens.push_back("r3k2r/8/8/8/3Pp3/8/8/R3K2R b KQkq d3 0 1");
  fens.push_back("4k3/1P4P1/8/8/8/8/1p4p1/4K3 w - - 0 1");
  // The a- and h-pawns can promote by a push or by taking the rook beside the corner, for both
  // colours, since the comparison runs for each side.
  fens.push_back("1r2k1r1/P6P/8/8/8/8/p6p/1R2K1R1 b - - 0 1");
  return fens;
}

// Zero stands for no promotion. Pawn and king are left out here; the rule table covers them as
// invalid promotions.
constexpr i32 promotions[] = {0, knight, bishop, rook, queen};

// Compares movevalid with membership in genmoves's mode-0 list for every
// from-square, to-square and promotion of one side.
void comparewithgenerator(Position* pos, i32 side, const std::string& where) {
  PieceList lists{};
  SquareIndexMap map{};
  buildlists(pos, &lists, &map);
  MoveList list{};
  // genmoves returns the index of the last move, not a count, so the loop below runs up to and
  // including it, and -1 would mean an empty list.
  const i32 last = genmoves(side, &list, pos, &lists, 0);
  // One flag for each from-square, to-square and promotion code, which gives constant-time lookup.
  // The e2 square is 33 and e4 is 35, so e2e4 without a promotion sits at (33 * 64 + 35) * 6 =
  // 12882.
  std::vector<char> generated(64 * 64 * 6, 0);
  for (i32 i = 0; i <= last; ++i) {
    const Move& m = list[i];
    generated[(square(m.fromFile, m.fromRank) * 64 + square(m.toFile, m.toRank)) * 6 +
              m.promotion] = 1;
  }
  const Position before = *pos;
  i32 mismatches = 0;
  for (i32 from = 0; from < 64; ++from) {
    // The product is positive only for the side's own pieces, as Black's are stored negative.
    if (side * (*pos)[from] <= 0) continue;  // quick reject, checked below
    for (i32 to = 0; to < 64; ++to) {
      for (i32 p : promotions) {
        const i32 expected = generated[(from * 64 + to) * 6 + p];
        const i32 got = movevalid(pos, side, from / 8, from % 8, to / 8, to % 8, p);
        // The counter rises only on a mismatch, because the first condition short-circuits. Five
        // reports per call keep a broken rule from flooding the output.
        if (got != expected && ++mismatches <= 5) {
          // Room for four square characters, a promotion letter and the terminating zero.
          char text[6];
          movetext(from / 8, from % 8, to / 8, to % 8, p, text);
          ADD_FAILURE() << where << " side " << side << " move " << text << " movevalid " << got
                        << " generated " << expected;
        }
      }
    }
  }
  // Squares without a piece of the side never yield a valid move.
  for (i32 from = 0; from < 64; from += 9) {
    if (side * (*pos)[from] > 0) continue;
    for (i32 to = 0; to < 64; ++to) {
      // A fatal assertion in a helper leaves only the helper, so the calling test carries on with
      // its next position.
      ASSERT_EQ(movevalid(pos, side, from / 8, from % 8, to / 8, to % 8, 0), 0) << where;
    }
  }
  ASSERT_EQ(*pos, before) << where;
}

TEST(MoveValidProperty, AcceptsExactlyWhatTheGeneratorLists) {
  // Must come before setposition and makemove, which work on the hash key.
  initkeys();
  const std::vector<std::string> fens = testpositions();
  ASSERT_GT(fens.size(), 300u);
  i32 children = 0;
  for (const std::string& fen : fens) {
    Position pos{};
    const char* wrong = nullptr;
    if (readfen(fen.c_str(), &pos, &wrong) != 1) {
      ADD_FAILURE() << fen << ": " << wrong;
      continue;
    }
    // Both sides are compared although only one is to move, since generator and validator each
    // take the side as an argument.
    for (i32 side : {white, black}) comparewithgenerator(&pos, side, fen);

    // One ply deeper: the positions after every double step, castling, king
    // or rook move and promotion, where rights and en passant change.
    HashKey key{};
    PieceList lists{};
    SquareIndexMap map{};
    Material material{};
    // Derives key, lists, map and material together, so that makemove starts from records that
    // agree with the board.
    setposition(&key, &pos, &lists, &map, &material);
    const i32 mover = pos.sidetomove();
    MoveList list{};
    const i32 last = genmoves(mover, &list, &pos, &lists, 0);
    for (i32 i = 0; i <= last; ++i) {
      const Move m = list[i];
      const i32 type = mover * pos.at(m.fromFile, m.fromRank);
      const i32 step = m.toRank - m.fromRank;
      const bool doubleStep = type == pawn && (step == 2 || step == -2);
      // Keeps the moves that can alter castling rights or the en passant slot, plus promotions;
      // other moves would add time and little coverage.
      if (!doubleStep && type != king && type != rook && m.promotion == 0) continue;
      const Position saved = pos;
      // Read before makemove overwrites the to-square, because unmakemove needs it to put the
      // piece back. It is 0 for en passant, where the to-square is empty.
      const i32 captured = pos.at(m.toFile, m.toRank);
      // makemove updates key and material in place and unmakemove receives neither, so each move
      // works on throwaway copies.
      HashKey k = key;
      Material mat = material;
      i32 entry = 0;
      makemove(&k, mover, &pos, &lists, &map, m.fromFile, m.fromRank, m.toFile, m.toRank,
               m.promotion, &mat, &entry);
      comparewithgenerator(&pos, -mover, fen + " after a move");
      comparewithgenerator(&pos, mover, fen + " after a move");
      ++children;
      unmakemove(mover, &pos, &lists, &map, m.fromFile, m.fromRank, m.toFile, m.toRank,
                 m.promotion, captured, entry);
      // unmakemove is followed by a full copy, so the next move starts from exactly the same
      // position. The lists and the map have no such copy and depend on unmakemove alone.
      pos = saved;
    }
  }
  // Guards against a filter or generator change that would leave the deeper comparison with almost
  // nothing to compare.
  EXPECT_GT(children, 1000);
}

}  // namespace
}  // namespace talvik::test
