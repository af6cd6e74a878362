// Threats of a move just made and the static exchange on one square.
#include "position/analysis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board.h"

namespace talvik::test {
namespace {

using test::boardfromfen;

// Keeps only the position; the key, lists and map that come with the board are dropped, as the
// calls tested here take none of them.
Position positionof(const char* fen) { return boardfromfen(fen).pos; }

struct Square {
  i32 file;
  i32 rank;
};

// Reads two characters and checks neither, so the name must be a letter a-h and a digit 1-8: "d5"
// gives {3, 4}. Anything after them is ignored, which lets played pass a whole move such as
// "g1f3".
Square sq(const char* name) { return {name[0] - 'a', name[1] - '1'}; }

// Colours swapped and the board turned upside down.
Position mirrored(const Position& pos) {
  // The copy still holds pos's own bitboards, so it is not consistent until buildbitboards runs at
  // the end.
  Position m = pos;
  // Files stay and ranks flip, so a white pawn on e4 (4, 3) becomes a black one on e5 (4, 4).
  for (i32 file = 0; file < 8; file++)
    for (i32 rank = 0; rank < 8; rank++) m.at(file, rank) = -pos.at(file, 7 - rank);
  // Each side takes over the other's king square with the rank flipped: a black king on rank index
  // 7 becomes White's on 0.
  for (i32 side : {white, black}) {
    m.kingfile(side) = pos.kingfile(-side);
    m.kingrank(side) = 7 - pos.kingrank(-side);
  }
  // The rights cross over unchanged because the files are not mirrored, so king side stays king
  // side.
  m.castling(white) = pos.castling(black);
  m.castling(black) = pos.castling(white);
  // The sign of the slot tells whose pawn made the double step, so it turns with the colours while
  // the file part stays.
  m.enpassant() = -pos.enpassant();
  m.sidetomove() = -pos.sidetomove();
  // Must come after the squares are written, since writing through at leaves the bitboards as they
  // were.
  buildbitboards(&m);
  return m;
}

std::vector<test::Board> epdboards() {
  std::vector<test::Board> boards;
  for (const char* name : {"/bratko-kopec.epd", "/wac.epd"})
    for (const std::string& fen : test::epdpositions(std::string(TALVIK_TEST_DATA) + name))
      boards.push_back(boardfromfen(fen));
  return boards;
}

// ---- exchangevalue ----

struct ExchangeCase {
  const char* name;
  const char* fen;
  i32 side;  // the side that captures first
  const char* target;
  // With 1, pins and checks on the capturing side's king restrict who may take; with 0 they are
  // ignored, except that the king itself still may not capture onto a covered square.
  i32 legal;
  i32 expected;  // White's view
};

// The sums use 1000 for a pawn, 3000 for a knight or bishop, 5000 for a rook and 9000 for a queen.
// In the first case e4xd5 wins 9000 and e6xd5 costs 1000, leaving 8000. A capture that promotes
// adds a queen less the pawn: on h8 that is 5000 + 9000 - 1000 = 13000, and 4000 once the king
// takes the new queen. Either side may stop when going on would lose, so a bad first capture
// counts 0 and not a negative sum.
const ExchangeCase exchangeCases[] = {
    {"queen taken by pawn, pawn retakes", "4k3/8/4p3/3q4/4P3/8/8/4K3 w", white, "d5", 0, 8000},
    {"declined: queen would be lost for a pawn", "4k3/8/4p3/3p4/8/8/8/3QK3 w", white, "d5", 0, 0},
    {"no attacker", "4k3/8/8/3p4/8/8/8/4K3 w", white, "d5", 0, 0},
    {"pinned knight takes without the flag", "k3r3/8/8/3p4/8/4N3/8/4K3 w", white, "d5", 0, 1000},
    {"pinned knight stays out with the flag", "k3r3/8/8/3p4/8/4N3/8/4K3 w", white, "d5", 1, 0},
    {"promotion capture on h8", "k6r/6P1/8/8/8/8/8/K7 w", white, "h8", 0, 13000},
    {"promotion capture on h8, king takes the queen", "6kr/6P1/8/8/8/8/8/K7 w", white, "h8", 0,
     4000},
    {"black pawn takes and promotes on a1", "k7/8/8/8/8/8/1p6/R6K b", black, "a1", 0, -13000},
    {"pawn takes before knight and rook", "4k3/8/2p5/3r4/4P3/2N5/8/3RK3 w", white, "d5", 0, 5000},
    {"doubled rooks win a defended pawn", "k2r4/8/8/3p4/8/8/3R4/3RK3 w", white, "d5", 0, 1000},
    {"queen behind bishop wins the last recapture", "k3r3/8/5p2/4n3/8/2B5/1Q6/4R1K1 w", white,
     "e5", 0, 1000},
    {"same without the queen", "k3r3/8/5p2/4n3/8/2B5/8/4R1K1 w", white, "e5", 0, 0},
    {"eleven captures, batteries behind pawns on both sides",
     "3r2q1/5b1k/1n2p3/3n4/2P2N2/1B6/Q2R3K/3R4 w", white, "d5", 0, 3000},
    {"the same without the queen at the back", "3r2q1/5b1k/1n2p3/3n4/2P2N2/1B6/3R3K/3R4 w", white,
     "d5", 0, 2000},
    {"queen in front of its rook must go first: declined", "k2r4/3r4/8/3p4/8/8/3Q4/3RK3 w", white,
     "d5", 0, 0},
    {"a pawn two squares off on the diagonal does not capture", "4k3/8/8/3q4/8/5P2/8/4K3 w", white,
     "d5", 0, 0},
    {"the pawn takes before the king, though that opens a battery's line",
     "7k/8/8/3n4/2K1P3/5b2/6q1/8 w", white, "d5", 0, 2000},
    {"a king two files away does not capture", "4k3/8/8/3n1K2/8/8/8/8 w", white, "d5", 0, 0},
    {"a queen takes from the far corner of an open diagonal", "4k3/8/8/3p4/8/8/8/4K2Q w", white,
     "d5", 0, 1000},
    {"a rook behind its own pawn does not capture", "4k3/8/8/3p4/8/3P4/8/3RK3 w", white, "d5", 0,
     0},
    {"king takes an undefended piece", "k7/8/8/8/8/8/8/3nK3 w", white, "d1", 0, 3000},
    {"king may not take a piece covered through its own square", "k7/8/8/8/8/8/8/3nK2r w", white,
     "d1", 0, 0},
    {"king retakes on a free square", "8/8/4k3/3p4/4P3/8/8/4K3 w", white, "d5", 0, 0},
    {"king may not retake into a rook's file", "8/8/4k3/3p4/4P3/8/8/3RK3 w", white, "d5", 0, 1000},
    {"side in check captures only with the king", "k7/8/8/3p4/1b3N2/8/8/4K3 w", white, "d5", 1, 0},
    {"the same without the flag", "k7/8/8/3p4/1b3N2/8/8/4K3 w", white, "d5", 0, 1000},
    {"capturing the checker is allowed", "k7/8/8/8/1b6/3N4/8/4K3 w", white, "b4", 1, 3000},
    {"capturing the checker in front of a battery is allowed", "k3q3/8/4r3/8/5N2/8/8/4K3 w", white,
     "e6", 1, 2000},
    {"king may not take what a pinned bishop guards", "2k5/8/8/8/8/2b5/3p4/2R1K3 w", white, "d2",
     1, 0},
    {"king in check may not step along the checking rank", "7k/8/8/8/8/8/3nK2r/7R w", white, "d2",
     1, 0},
    {"pinned rook takes its pinner", "k7/5p2/4q3/8/8/4R3/8/4K3 w", white, "e6", 1, 4000},
    {"recapture pinned once the first capture opens the file", "4k3/8/4p3/3q4/4P3/8/8/K3R3 w",
     white, "d5", 1, 9000},
    {"the same recapture without the flag", "4k3/8/4p3/3q4/4P3/8/8/K3R3 w", white, "d5", 0, 8000},
    // Callers never aim at these; they must still give nothing and read
    // nothing outside the tables.
    {"an empty target", "4k3/8/8/8/4P3/8/8/4K3 w", white, "d5", 0, 0},
    {"a target of the capturing side's own colour", "4k3/8/8/3P4/4P3/8/8/4K3 w", white, "d5", 0,
     0},
};

TEST(ExchangeValue, CasesAndTheirMirrors) {
  for (const auto& c : exchangeCases) {
    SCOPED_TRACE(c.name);
    Position pos = positionof(c.fen);
    Square t = sq(c.target);
    EXPECT_EQ(exchangevalue(c.side, &pos, t.file, t.rank, c.legal), c.expected);
    // Built from the FEN again and not from pos, so that anything the first call left behind
    // cannot reach the mirrored run.
    Position m = mirrored(positionof(c.fen));
    // The target's rank flips with the board, and the result changes sign because it is always
    // counted for White.
    EXPECT_EQ(exchangevalue(-c.side, &m, t.file, 7 - t.rank, c.legal), -c.expected);
  }
}

// The exchange works on the caller's position through a pointer, so whatever it lifts off the
// board must be back when it returns, along with the slots that are not squares.
TEST(ExchangeValue, LeavesEverySlotAsItWas) {
  for (const auto& c : exchangeCases) {
    SCOPED_TRACE(c.name);
    Position pos = positionof(c.fen);
    // The FENs name neither castling rights nor an en-passant square, so non-zero values are put
    // in by hand; a call that cleared or reused these slots would then show in the comparison.
    pos.castling(white) = 3;
    pos.enpassant() = -4;
    const Position before = pos;
    Square t = sq(c.target);
    exchangevalue(c.side, &pos, t.file, t.rank, c.legal);
    EXPECT_EQ(pos, before);
  }
}

// Every piece of every position taken on by its opponent, in both modes: the
// board comes back whole, and the colour-mirrored board gives the mirrored
// balance (which catches any pawn direction or ray asymmetry).
TEST(ExchangeValue, RealPositionsUnchangedAndMirrorSymmetric) {
  std::vector<test::Board> boards = epdboards();
  // Without this a missing or empty data file would let the loops below run zero times and the
  // test pass.
  ASSERT_GT(boards.size(), 300u);
  for (const test::Board& board : boards) {
    const Position start = board.pos;
    // One position serves all the calls on a board, as it would in a search. ASSERT stops at the
    // first call that fails to restore it, so later results never rest on a damaged board.
    Position pos = start;
    Position m = mirrored(start);
    for (i32 file = 0; file < 8; file++) {
      for (i32 rank = 0; rank < 8; rank++) {
        i32 code = pos.at(file, rank);
        if (code == 0) continue;
        // The capturing side is the opponent of the piece on the square: a positive code is
        // White's, so Black takes.
        i32 side = code > 0 ? black : white;
        for (i32 legal : {0, 1}) {
          i32 value = exchangevalue(side, &pos, file, rank, legal);
          ASSERT_EQ(pos, start) << file << "," << rank << " legal " << legal;
          ASSERT_EQ(exchangevalue(-side, &m, file, 7 - rank, legal), -value)
              << file << "," << rank << " legal " << legal;
          // Taking first is a choice: the first side never comes out behind.
          EXPECT_GE(side * value, 0);
        }
      }
    }
  }
}

// ---- analysemove ----

constexpr TargetRecord none3 = {0, -1, -1};

// A target record holds a value, a file and a rank. The value is the attacked piece's worth less a
// little for the attacker: 7 for a pawn, 23 for a knight or bishop, 39 for a rook and 70 for a
// queen. A rook hit by a knight thus gives 5000 - 23 = 4977, and a king, at 12000, hit by a queen
// gives 11930.
struct ThreatCase {
  const char* name;
  const char* fen;  // before the move
  const char* move;
  i32 result;
  // Best target on a line that the move opened for a piece behind it.
  TargetRecord first;
  // Best target of the moved piece itself, from its new square.
  TargetRecord second;
  // The better of the runners-up from both kinds. A negative value marks a discovered one, so
  // compare its size and not its sign.
  TargetRecord third;
};

// The move is played on the board only; the analysis reads nothing else.
Position played(const char* fen, const char* move, Square* from, Square* to) {
  // The two squares go back to the caller, who must hand them to analysemove as well.
  Position pos = positionof(fen);
  *from = sq(move);
  *to = sq(move + 2);
  // The destination is written first because the piece's code is read from the origin square,
  // which the next line empties. A piece standing on the destination is simply replaced.
  putsquare(&pos, square(to->file, to->rank), pos.at(from->file, from->rank));
  putsquare(&pos, square(from->file, from->rank), 0);
  return pos;
}

// The order in which targets are met decides ties, and several cases fix it. From c7 the knight
// meets the d5 rook before the a8 rook, so d5 becomes the second record and a8 the third. From d4
// the rook meets the d1 knight before the equal one on a4, so d1 is the runner-up behind the d8
// rook. Changing the order of rays or knight jumps therefore breaks these cases even when the
// values stay right.
const ThreatCase threatCases[] = {
    {"quiet knight move from the start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w", "g1f3",
     attacksNothing, none3, none3, none3},
    {"knight fork: queen best, rook runner-up",
     "q6k/8/8/1N1r4/8/8/8/6K1 w",
     "b5c7",
     attacksPiece,
     none3,
     {8977, 0, 7},
     {4977, 3, 4}},
    {"knight forks two rooks: the first met wins the tie",
     "r6k/8/8/1N1r4/8/8/8/6K1 w",
     "b5c7",
     attacksPiece,
     none3,
     {4977, 3, 4},
     {4977, 0, 7}},
    {"pawn steps off a bishop's diagonal",
     "7k/8/5r2/8/8/2P5/1B6/6K1 w",
     "c3c4",
     attacksPiece,
     {4977, 5, 5},
     none3,
     none3},
    {"knight steps off a rook's rank",
     "k7/8/8/8/q3N2R/8/8/6K1 w",
     "e4f6",
     attacksPiece,
     {8961, 0, 3},
     none3,
     none3},
    {"discovered runner-up is stored negated",
     "3n3k/8/5r2/8/3N4/8/1B6/3R2K1 w",
     "d4b5",
     attacksPiece,
     {4977, 5, 5},
     none3,
     {-2961, 3, 7}},
    {"equal runner-ups: the discovered one is kept",
     "7k/2r5/1B3r2/8/3N4/n7/1B3n2/6K1 w",
     "d4b5",
     attacksPiece,
     {4977, 5, 5},
     {4977, 2, 6},
     {-2977, 5, 1}},
    {"rook rays: file + 1, rank - 1, file - 1, rank + 1",
     "3r3k/8/8/8/n5R1/8/8/3n3K w",
     "g4d4",
     attacksPiece,
     none3,
     {4961, 3, 7},
     {2961, 3, 0}},
    {"queen rays: the bishop's before the rook's",
     "7k/6n1/8/8/8/8/8/Q2n3K w",
     "a1d4",
     attacksPiece,
     none3,
     {2930, 6, 6},
     {2930, 3, 0}},
    {"direct check", "4k3/8/8/8/8/8/8/3QK3 w", "d1a4", attacksKing, none3, {11930, 4, 7}, none3},
    {"discovered check",
     "4k3/8/8/8/4B3/8/8/4RK2 w",
     "e4d3",
     attacksKing,
     {11961, 4, 7},
     none3,
     none3},
    {"double check",
     "4k3/8/8/4N3/8/8/8/4RK2 w",
     "e5d6",
     attacksKing,
     {11961, 4, 7},
     {11977, 4, 7},
     none3},
    {"a bishop moving along its own line discovers nothing there",
     "k7/8/8/8/8/2B5/7K/r7 w",
     "c3e5",
     attacksPiece,
     none3,
     {4977, 0, 0},
     none3},
    {"a rook moving along its own file discovers nothing there",
     "k7/8/8/8/8/4R3/7K/4n3 w",
     "e3e6",
     attacksPiece,
     none3,
     {2961, 4, 0},
     none3},
    {"a king attacks nothing directly", "7k/8/8/8/8/3n4/8/4K3 w", "e1e2", attacksNothing, none3,
     none3, none3},
    {"black pawn attacks downwards",
     "4k3/8/3p4/8/2N1B3/8/8/4K3 b",
     "d6d5",
     attacksPiece,
     none3,
     {2993, 4, 3},
     {2993, 2, 3}},
};

TEST(AnalyseMove, Cases) {
  for (const auto& c : threatCases) {
    SCOPED_TRACE(c.name);
    Square from;
    Square to;
    Position pos = played(c.fen, c.move, &from, &to);
    // The table has no side column; the mover's colour is read from the sign of the piece now on
    // the destination.
    i32 side = pos.at(to.file, to.rank) > 0 ? white : black;
    EXPECT_EQ(analysemove(&pos, side, from.file, from.rank, to.file, to.rank), c.result);
    // The records are returned in the global moveTargets, so they describe the latest call only.
    EXPECT_EQ(moveTargets.firstTarget, c.first);
    EXPECT_EQ(moveTargets.secondTarget, c.second);
    EXPECT_EQ(moveTargets.thirdTarget, c.third);
  }
}

// Every legal move of the real positions: the move gives check exactly when
// the result says so (castling and en passant may also check through the
// rook or the captured pawn's square, which the analysis leaves aside), and
// the colour-mirrored move finds targets of the same values.
TEST(AnalyseMove, RealPositionsAgreeWithTheAttackTestAndTheMirror) {
  i32 checks = 0;
  for (const test::Board& board : epdboards()) {
    MoveList list;
    // The boards are const here while legalmoves wants a position it may write to, hence the copy.
    Position scratch = board.pos;
    // An index and not a count, which is why the loop runs up to and including it.
    const i32 last = legalmoves(board.side, &list, &scratch, 0);
    for (i32 i = 0; i <= last; i++) {
      const Move& m = list[i];
      // A fresh copy for each move, so nothing has to be taken back.
      test::Board after = board;
      // Multiplying by the side makes the code positive for both colours, so it compares directly
      // with king and pawn.
      const i32 mover = board.side * board.pos.at(m.fromFile, m.fromRank);
      // Castling is a king move of two files, whose squared distance is 4; en passant is a pawn
      // changing file onto an empty square. Both are judged on the board before the move, where
      // the destination is still as the pawn found it.
      const bool special = mover == king ? (m.toFile - m.fromFile) * (m.toFile - m.fromFile) == 4
                                         : mover == pawn && m.fromFile != m.toFile &&
                                               board.pos.at(m.toFile, m.toRank) == 0;
      i32 entry = 0;
      makemove(&after.key, board.side, &after.pos, &after.lists, &after.map, m.fromFile,
               m.fromRank, m.toFile, m.toRank, m.promotion, &after.material, &entry);
      SCOPED_TRACE(test::text(m));

      const i32 result =
          analysemove(&after.pos, board.side, m.fromFile, m.fromRank, m.toFile, m.toRank);
      // Copied because the mirrored call below overwrites moveTargets.
      const MoveTargets found = moveTargets;
      // File -1 asks about the king's own square, here the opponent's, and 0 means it is attacked.
      const bool check = safesquare(&after.pos, -board.side, -1, 0) == 0;
      checks += check;
      if (special) {
        // Only one direction holds for these moves: a reported check must be real, but a real one
        // may go unreported.
        EXPECT_TRUE(result != attacksKing || check);
      } else {
        EXPECT_EQ(result == attacksKing, check);
      }

      const Position m2 = mirrored(after.pos);
      EXPECT_EQ(analysemove(&m2, -board.side, m.fromFile, 7 - m.fromRank, m.toFile, 7 - m.toRank),
                result);
      // Only the values are compared. Flipping the ranks swaps the upward and downward rays, so
      // among equal targets another one may be met first and the squares can differ.
      EXPECT_EQ(moveTargets.firstTarget.value, found.firstTarget.value);
      EXPECT_EQ(moveTargets.secondTarget.value, found.secondTarget.value);
      EXPECT_EQ(moveTargets.thirdTarget.value, found.thirdTarget.value);
    }
  }
  // Makes sure that the check side of the comparison was exercised often enough to mean something.
  EXPECT_GT(checks, 100);
}

}  // namespace
}  // namespace talvik::test
