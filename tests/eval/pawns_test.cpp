// Second-pass pawn rule: front square, advance, neighbours, advancement, the
// path walk, the king race and the attacked-pawn penalty.
#include <gtest/gtest.h>

#include "eval/frame.h"
#include "fixture.h"

namespace talvik::test {
namespace {

struct PawnCase {
  const char* name;
  const char* fen;
  EvalTerm term;
  i32 white;  // the term's account for each side after a full evaluation
  i32 black;
};

constexpr PawnCase pawnCases[] = {
    // Single and double step: e3 and e4 held (balance 0 counts as held).
    {"e2 alone, front", "7k/8/8/8/8/8/4P3/K7 w -", termPawnFront, 30, 0},
    {"e2 alone, advance", "7k/8/8/8/8/8/4P3/K7 w -", termPawnAdvance, 15, 0},
    {"double step into a pawn's attack", "7k/8/8/3p4/8/8/4P3/K7 w -", termPawnAdvance, 10, 10},
    // A pawn of either colour on the front square blocks both terms.
    {"blocked by a pawn, front", "7k/8/8/4p3/4P3/8/8/K7 w -", termPawnFront, 0, 0},
    {"blocked by a pawn, advance", "7k/8/8/4p3/4P3/8/8/K7 w -", termPawnAdvance, 0, 0},
    {"blocked by an own knight", "7k/8/8/4N3/4P3/8/8/K7 w -", termPawnFront, 15, 0},
    {"blocked by an own knight, advance", "7k/8/8/4N3/4P3/8/8/K7 w -", termPawnAdvance, 0, 0},
    // Two enemy pieces on the capture squares: pawnMobility[m], then [m + 1].
    {"captures after an advance", "7k/8/8/3p1p2/4P3/8/8/K7 w -", termPawnCapture, 5 + 3, 5 + 5},
    {"captures without an advance", "7k/8/8/3pnp2/4P3/8/8/K7 w -", termPawnCapture, 10 + 5, 5 + 5},
    // Protected by d3 (+40); d3 protects e4 with d4 free (+40, no link).
    {"protected and joining", "7k/8/8/8/4P3/3P4/8/K7 w -", termPawnLink, 80, 0},
    {"joining square occupied", "7k/8/8/8/3nP3/3P4/8/K7 w -", termPawnLink, 40, 0},
    {"side by side", "7k/8/8/8/3PP3/8/8/K7 w -", termPawnLink, 120, 0},
    // Phase 2 with pieces: (90 * 8) / 8 for the pawn on e5.
    {"advancement in phase 2", "6k1/8/8/4P3/8/8/8/QRRK4 w -", termPawnAdvancement, 90, 0},
    {"no advancement in phase 0", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq",
     termPawnAdvancement, 0, 0},
    // Phase 3, e5 free to run, enemy king outside the square:
    // (270 + 750) doubled.
    {"passed in phase 3", "n7/8/8/4P3/8/8/7k/1RR1K3 w -", termPawnPath, 2040, 0},
    // The bishop e7 in its way: 270 + 12 * 120 * 3 / 32, then w = 3 and the
    // virtual step 3 * 500 / 8; no longer passed, so not doubled.
    {"blocked by a piece in phase 3", "n7/4b3/8/4P3/8/8/7k/1RR1K3 w -", termPawnPath,
     270 + 135 + 187, 0},
    // Protected by d4 (c = 1), e5 runs past the bishop: 1020 doubled. The
    // unlinked d4: 180, d8 contested by the bishop 168, w = 3, then 187.
    {"linked pawn past a piece in phase 3", "n7/4b3/8/4P3/3P4/8/7k/1RR1K3 w -", termPawnPath,
     2040 + 180 + 168 + 187, 0},
    // Pawn ending, w = 24: (540 + 1500) doubled, plus 4500.
    {"unstoppable in a pawn ending", "8/8/8/4P3/8/8/7k/4K3 w -", termPawnPath, 8580, 0},
    // The tempo: a5 is outside the square with White to move, inside with
    // Black to move (then safe, 4 against 4: halved).
    {"king race, pawn's side to move", "8/8/8/k3P3/8/8/8/4K3 w -", termPawnPath, 8580, 0},
    {"king race, opponent to move", "8/8/8/k3P3/8/8/8/4K3 b -", termPawnPath, 1020, 0},
    // b6 is inside; the own king a1 is as near only with the tempo.
    {"race won with the tempo", "8/8/1k6/4P3/8/8/8/K7 w -", termPawnPath, 1020, 0},
    {"race lost without the tempo", "8/8/1k6/4P3/8/8/8/K7 b -", termPawnPath, 0, 0},
    {"race lost, the opponent's share", "8/8/1k6/4P3/8/8/8/K7 b -", termPawnRace, 0,
     (240 + 1000) / 3},
    // With pieces on the board a lost race costs (score + B + 1000) / (2 ed).
    {"phase 3 race lost", "n7/8/1k6/4P3/8/8/8/KRR5 b -", termPawnRace, 0, (240 + 1020 + 1000) / 6},
    {"phase 3 race lost keeps B", "n7/8/1k6/4P3/8/8/8/KRR5 b -", termPawnPath, 1020, 0},
    {"phase 3 race won", "n7/8/1k6/4P3/8/8/8/KRR5 w -", termPawnRace, 0, 0},
    // An attacked pawn not defended by a pawn costs 200 from phase 3 on.
    {"attacked pawn", "8/8/3k4/4P3/8/8/8/K7 w -", termPawnAttacked, 0, 200},
    {"attacked pawn defended by a pawn", "8/8/3k4/4P3/3P4/8/8/K7 w -", termPawnAttacked, 0, 0},
    {"attacked pawn defended by the king", "8/8/3k4/4P3/5K2/8/8/8 w -", termPawnAttacked, 0, 200},
    {"attacked pawn in phase 0", "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq",
     termPawnAttacked, 0, 0},
};

TEST(PawnRule, Terms) {
  for (const PawnCase& c : pawnCases) {
    Board b = board(c.fen);
    ASSERT_NE(b.side, 0) << c.name;
    evaluatefully(&b);
    EXPECT_EQ(evalFrame.termScore[c.term][1], c.white) << c.name;
    EXPECT_EQ(evalFrame.termScore[c.term][0], c.black) << c.name;
  }
}

TEST(PawnRule, PhaseWeights) {
  struct WeightCase {
    const char* fen;
    i32 pawnPhase;
    i32 kingWeight;
  };
  constexpr WeightCase weightCases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", 0, 7},
      {"6k1/8/8/4P3/8/8/8/QRRK4 w -", 2, 3},
      {"n7/8/8/4P3/8/8/7k/1RR1K3 w -", 3, 1},
      {"4k3/8/8/8/4N3/8/8/4K3 w -", 5, 0},
      {"8/8/8/4P3/8/8/7k/4K3 w -", 6, 0},
  };
  for (const WeightCase& c : weightCases) {
    Board b = board(c.fen);
    evaluatefully(&b);
    EXPECT_EQ(evalFrame.pawnPhase, c.pawnPhase) << c.fen;
    EXPECT_EQ(evalFrame.kingWeight, c.kingWeight) << c.fen;
  }
}

// The path walk of Ke1 Pe4 against Ke8: 360 + 270 (e7 held by the king) +
// 84 (e8 occupied, w = 6) + 62 (virtual step, w = 1), halved in the race.
TEST(PawnRule, PathWalkThroughContestedSquares) {
  Board b = board("4k3/8/8/8/4P3/8/8/4K3 w -");
  evaluatefully(&b);
  EXPECT_EQ(evalFrame.termScore[termPawnPath][1], 776 / 2);
  EXPECT_EQ(evalFrame.pieceScore[sq("e4")], 628);
}

}  // namespace
}  // namespace talvik::test
