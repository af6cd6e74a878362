// makemove and unmakemove: every record is restored, and the material follows the moves.
#include <gtest/gtest.h>

#include "board.h"
#include "position/material.h"
#include "position/keys.h"
#include "position/perft.h"

namespace talvik::test {
namespace {

// Plays moves on test boards and checks the position, piece lists, square map, key and material
// against the state before. The helpers find a move by its text in the legal list, play it and
// flip the side, or take it back with the undo record kept beside it. Taking back leaves key,
// material and side to the caller, so the round-trip walk restores key and material from a copy.
// That walk tries each legal move to a fixed depth and compares with values computed from scratch.
Move find(Board* b, const char* text) {
  MoveList list;
  const i32 last = legalmoves(b->side, &list, &b->pos, 0);
  const i32 index = parsemove(text, b->side, &b->pos, &list, last);
  // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void. A text
  // that is not found yields an empty move.
  EXPECT_GE(index, 0) << text;
  return index >= 0 ? list[index] : Move{};
}

// A move played on a test board and what takes it back.
struct Played {
  Move move;
  MoveUndo undo;
};

// Plays a move found by its text; the key and material change in place.
Played play(Board* b, const char* text) {
  Played made{find(b, text), {}};
  playmove(&made.move, b->side, &b->key, &b->material, &b->pos, &b->lists, &b->map, &made.undo);
  b->side = -b->side;
  return made;
}

// Takes back a move of side, restoring slots 68..70 but not key or material.
void undo(Board* b, i32 side, const Played& made) {
  // side is the side that made the move, not b->side, which play has already flipped and which
  // stays flipped here.
  takeback(&made.move, side, &b->pos, &b->lists, &b->map, &made.undo);
}

// The sign of code is the colour, positive for White. File and rank count from 0, so e2 is 4, 1.
HashKey keyof(i32 code, i32 file, i32 rank) { return zobristPiece[pieceindex(code)][file][rank]; }

TEST(MakeMove, DoubleStepsSetAndReplaceTheEnPassantKey) {
  Board b = startboard();
  const HashKey start = b.key;
  play(&b, "e2e4");
  EXPECT_EQ(b.pos.enpassant(), 5);
  HashKey expected = start;
  expected ^= keyof(pawn, 4, 1);
  expected ^= keyof(pawn, 4, 3);
  expected ^= zobristEnPassant[enpassantindex(5)];
  EXPECT_EQ(b.key, expected);
  play(&b, "e7e5");
  EXPECT_EQ(b.pos.enpassant(), -5);
  expected ^= keyof(-pawn, 4, 6);
  expected ^= keyof(-pawn, 4, 4);
  // XOR is its own inverse: applying White's term a second time removes it, and then Black's term
  // goes in.
  expected ^= zobristEnPassant[enpassantindex(5)];
  expected ^= zobristEnPassant[enpassantindex(-5)];
  EXPECT_EQ(b.key, expected);
}

TEST(MakeMove, EnPassantCaptureAndItsTakeBack) {
  Board b = boardfromfen("4k3/8/8/3pP3/8/8/8/4K3 w - d6");
  const Board before = b;
  const i32 pawnEntry = b.map[square(3, 4)];
  const Played made = play(&b, "e5d6");
  // The target square d6 was empty, so captured stays 0 although a pawn was taken; capturedEntry
  // says which one.
  EXPECT_EQ(made.undo.captured, 0);
  EXPECT_EQ(made.undo.capturedEntry, pawnEntry);
  EXPECT_EQ(b.pos.at(3, 4), 0);
  EXPECT_EQ(b.pos.at(3, 5), pawn);
  // Index 0 is Black and index 1 is White in material and lists. A file of -1 marks the list entry
  // of a piece that is gone.
  EXPECT_EQ(b.material[0], before.material[0] - 1000);
  EXPECT_EQ(b.lists.file(0, pawnEntry), -1);
  const char* what = "";
  EXPECT_TRUE(b.consistent(&what)) << what;
  undo(&b, white, made);
  EXPECT_EQ(b.pos, before.pos);
  EXPECT_EQ(b.lists, before.lists);
  EXPECT_EQ(b.map[square(3, 4)], pawnEntry);
}

TEST(MakeMove, CastlingMovesTheRookUnderItsOwnEntry) {
  Board b = boardfromfen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
  const Board before = b;
  const i32 rookEntry = b.map[square(7, 0)];
  const Played made = play(&b, "e1g1");
  EXPECT_EQ(b.pos.at(5, 0), rook);
  EXPECT_EQ(b.pos.at(7, 0), 0);
  EXPECT_EQ(b.pos.at(6, 0), king);
  EXPECT_EQ(b.map[square(5, 0)], rookEntry);
  EXPECT_EQ(b.lists.file(1, rookEntry), 5);
  EXPECT_EQ(b.pos[slotWhiteCastle], 0);
  EXPECT_EQ(b.pos.kingfile(white), 6);
  HashKey expected = before.key;
  for (const auto& [code, file] : {std::pair{king, 4}, {king, 6}, {rook, 7}, {rook, 5}})
    expected ^= keyof(code, file, 0);
  // The castling keys put White at index 0, unlike material and lists. Value 3 holds both rights,
  // and the - 1 is there because value 0 has no key, which is also why no new term comes in once
  // the rights are gone.
  expected ^= zobristCastle[0][3 - 1];
  EXPECT_EQ(b.key, expected);
  // Called directly and not through takeback, to show that unmakemove leaves the castling slot
  // alone. For that reason single squares are compared below and not the whole position.
  unmakemove(white, &b.pos, &b.lists, &b.map, 4, 0, 6, 0, 0, made.undo.captured,
             made.undo.capturedEntry);
  EXPECT_EQ(b.pos[slotWhiteCastle], 0);  // the caller restores it
  EXPECT_EQ(b.pos.at(7, 0), rook);
  EXPECT_EQ(b.pos.at(4, 0), king);
  EXPECT_EQ(b.lists, before.lists);
}

TEST(MakeMove, CapturingACornerRookRemovesThatRight) {
  Board b = boardfromfen("r3k2r/8/8/8/8/8/8/4K2R w Kkq -");
  play(&b, "h1h8");
  EXPECT_EQ(b.pos[slotBlackCastle], castleQueenSide);
  // The capturing rook has itself left h1, so White's own right goes with the same move.
  EXPECT_EQ(b.pos[slotWhiteCastle], 0);
  const char* what = "";
  EXPECT_TRUE(b.consistent(&what)) << what;
}

TEST(MakeMove, PromotionWithCaptureAndItsTakeBack) {
  Board b = boardfromfen("r3k2r/6P1/8/8/8/8/8/4K3 w kq -");
  const Board before = b;
  const Played made = play(&b, "g7h8n");
  EXPECT_EQ(b.pos.at(7, 7), knight);
  EXPECT_EQ(b.material[0], before.material[0] - 5000);
  // The pawn's 1000 goes and the knight's 3000 comes, a gain of 2000, while the captured rook
  // costs Black 5000.
  EXPECT_EQ(b.material[1], before.material[1] + 2000);
  EXPECT_EQ(b.pos[slotBlackCastle], castleQueenSide);
  const char* what = "";
  EXPECT_TRUE(b.consistent(&what)) << what;
  undo(&b, white, made);
  EXPECT_EQ(b.pos, before.pos);
  EXPECT_EQ(b.pos.at(6, 6), pawn);
  EXPECT_EQ(b.pos.at(7, 7), -rook);
  EXPECT_EQ(b.lists, before.lists);
}

TEST(MakeMove, ANonCaptureLeavesTheCapturedEntryAlone) {
  Board b = startboard();
  // A marker value: makemove leaves the entry untouched on a quiet move, so a caller cannot take
  // it as a sign that something was captured.
  i32 entry = 12345;
  makemove(&b.key, white, &b.pos, &b.lists, &b.map, 6, 0, 5, 2, 0, &b.material, &entry);
  EXPECT_EQ(entry, 12345);
}

// The line of moves that led to a failure, for its message.
struct Line {
  std::string fen;
  std::vector<Move> moves;

  std::string str() const {
    std::string s = fen;
    for (const Move& m : moves) s += " " + text(m);
    return s;
  }
};

// Every record as it was, comparing the map on occupied squares only (the
// words of empty squares are stale by design).
void expectsame(const Board& b, const Board& before, const Line& line) {
  EXPECT_EQ(b.pos, before.pos) << line.str();
  EXPECT_EQ(b.lists, before.lists) << line.str();
  for (i32 i = 0; i < 64; ++i)
    if (b.pos[i] != 0) {
      EXPECT_EQ(b.map[i], before.map[i]) << line.str() << " square " << i;
    }
  EXPECT_EQ(b.key, before.key) << line.str();
  EXPECT_EQ(b.material, before.material) << line.str();
}

// To the given depth from every test position: after each make the incremental
// key and material equal the ones from scratch; after each take-back with the
// caller's restores every record is as it was.
void roundtrips(Board* b, i32 depth, Line* line) {
  MoveList list;
  const i32 last = legalmoves(b->side, &list, &b->pos, 0);
  for (i32 i = 0; i <= last; ++i) {
    // Each level of the recursion has its own copy, list and undo record, so deeper calls cannot
    // overwrite what this one needs to take its move back.
    const Board before = *b;
    line->moves.push_back(list[i]);
    MoveUndo made;
    playmove(&list[i], b->side, &b->key, &b->material, &b->pos, &b->lists, &b->map, &made);
    const char* what = "";
    ASSERT_TRUE(b->consistent(&what)) << line->str() << ": " << what;
    Material scratch;
    countmaterial(&b->pos, &b->lists, &scratch);
    ASSERT_EQ(scratch, b->material) << line->str();
    if (depth > 1) {
      // The side is flipped only around the recursion, since takeback below needs the side that
      // moved.
      b->side = -b->side;
      roundtrips(b, depth - 1, line);
      b->side = -b->side;
    }
    takeback(&list[i], b->side, &b->pos, &b->lists, &b->map, &made);
    b->key = before.key;
    b->material = before.material;
    expectsame(*b, before, *line);
    line->moves.pop_back();
    // Ends each level of the recursion after the first bad line, so one failure does not flood the
    // output.
    if (testing::Test::HasFailure()) return;
  }
}

struct RoundTripCase {
  const char* file;
  i32 depth;
};

std::ostream& operator<<(std::ostream& out, const RoundTripCase& c) {
  return out << c.file << " depth " << c.depth;
}

void roundtripsfrom(const RoundTripCase& c) {
  for (const std::string& fen : epdpositions(std::string(TALVIK_TEST_DATA) + "/" + c.file)) {
    Board b = boardfromfen(fen);
    Line line{fen, {}};
    roundtrips(&b, c.depth, &line);
    if (testing::Test::HasFailure()) return;
  }
}

class RoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, MakeAndTakeBackFromEveryPosition) { roundtripsfrom(GetParam()); }

INSTANTIATE_TEST_SUITE_P(TestData, RoundTrip,
                         testing::Values(RoundTripCase{"bratko-kopec.epd", 2},
                                         RoundTripCase{"wac.epd", 1}, RoundTripCase{"wac.epd", 2},
                                         RoundTripCase{"bratko-kopec.epd", 3}));

}  // namespace
}  // namespace talvik::test
