// Second-pass rules of knights, bishops, rooks and queens: safe moves with
// the x-ray rule, mobility, the defence bonus and the threat step.
#include <gtest/gtest.h>

#include "eval/frame.h"
#include "fixture.h"

namespace talvik::test {
namespace {

struct PieceCase {
  const char* name;
  const char* fen;
  EvalTerm term;
  i32 white;
  i32 black;
};

constexpr PieceCase pieceCases[] = {
    // Knight a1: b3 and c2 held only by the knight itself are safe.
    {"knight a1", "7k/8/8/8/8/8/8/N6K w -", termMobility, 170 + 60, 0},
    // The bishop d5 attacks b3 once: balance 0 there, not safe. The bishop
    // itself has ten safe squares (not b3, g2 or h1, held by White too).
    {"knight a1, b3 contested", "7k/8/8/3b4/8/8/7K/N7 w -", termMobility, 170,
     170 + 50 + 30 + 10 + 10 + 4 + 4 + 4 + 4 + 2},
    // Only squares attacked by enemy pawns, and attacked by the rook a7:
    // no safe move, so the opponent gets 3000 / 32 + 3000 / 4.
    // (The rook a7 has all fourteen squares, the knight included.)
    {"trapped knight", "7k/r7/8/8/2p5/3p4/8/N6K w -", termMobility, 0,
     200 + 90 + 30 + 20 + 10 + 10 + 4 + 4 + 4 + 4 + 2 + 2 + 2 + 2},
    {"trapped knight, threat", "7k/r7/8/8/2p5/3p4/8/N6K w -", termThreat, 0, 93 + 750},
    // Queen a1 on an empty board: three full lines of 90 + 25 + 10 + 5 + 1 + 1 + 1.
    {"queen lines", "8/8/8/8/8/3K1k2/8/Q7 w -", termMobility, 3 * 133, 0},
    // Rook e1 with a Black rook on a1 behind it for the squares towards h1:
    // f1 to h1, held by the rook alone, are not safe (X = 5000, xr = 1); b1
    // to d1 are held by both rooks; e2 to e8 and the capture on a1 remain.
    // The Black rook has a2 to a8 and the capture on e1.
    {"rook x-rayed along the rank", "1k6/8/8/8/8/7K/8/r3R3 w -", termMobility,
     200 + 90 + 30 + 20 + 10 + 10 + 4 + 4, 200 + 90 + 30 + 20 + 10 + 10 + 4 + 4},
    // A knight behind is no line-piece: all fourteen squares.
    {"rook with a knight behind", "1k6/8/8/8/8/7K/8/n3R3 w -", termMobility,
     200 + 90 + 30 + 20 + 10 + 10 + 4 + 4 + 4 + 4 + 2 + 2 + 2 + 2, 170 + 60},
    // Queen e1 with the Black rook a1 behind it: f1 to h1 are held twice
    // (queen and king g2), but the rook behind is worth less than the queen,
    // so a step along the rank away from it is safe only when it captures at
    // least a queen. Lines: f2 g3 h4; d2 c3 b4 (a5 is held by the rook too);
    // e2 to e8; the capture on a1. The rook has a2 a3 a4 a6 a7 and the
    // capture on e1.
    {"queen x-rayed by a cheaper rook", "k7/8/8/8/8/8/6K1/r3Q3 w -", termMobility,
     (90 + 25 + 10) * 2 + (90 + 25 + 10 + 5 + 1 + 1 + 1) + 90, 200 + 90 + 30 + 20 + 10 + 10},
    // A rook in its place is worth no more than the x-raying rook: f1 to h1
    // are safe through the second attack. The Black rook now has a5 too.
    {"rook x-rayed, squares held twice", "k7/8/8/8/8/8/6K1/r3R3 w -", termMobility,
     200 + 90 + 30 + 20 + 10 + 10 + 4 + 4 + 4 + 4 + 2, 200 + 90 + 30 + 20 + 10 + 10 + 4},
    // Knight d4 attacked by the pawn e5, defended by the pawn e3:
    // g = 3000 - 1000, Black gets 2000 / 32.
    {"knight attacked by a pawn", "7k/8/8/4p3/3N4/4P3/8/K7 w -", termThreat, 0, 62},
    {"knight defended by a pawn", "7k/8/8/4p3/3N4/4P3/8/K7 w -", termDefence, 80 * 1000 / 1000, 0},
    // Undefended bishop d4 attacked by the rook d8: g = 3000.
    {"bishop attacked by a rook", "k2r4/8/8/8/3B4/8/8/7K w -", termThreat, 0, 93},
};

TEST(PieceRule, Terms) {
  for (const PieceCase& c : pieceCases) {
    Board b = board(c.fen);
    ASSERT_NE(b.side, 0) << c.name;
    evaluatefully(&b);
    EXPECT_EQ(evalFrame.termScore[c.term][1], c.white) << c.name;
    EXPECT_EQ(evalFrame.termScore[c.term][0], c.black) << c.name;
  }
}

// The threat step's record: (g / 4 + the piece's score so far) for the side
// to move; the opponent keeps only its largest.
TEST(PieceRule, ThreatRecord) {
  Board b = board("7k/8/8/4p3/3N4/4P3/8/K7 w -");
  evaluatefully(&b);
  EXPECT_EQ(evalFrame.threat.moverThreat, 500 + evalFrame.pieceScore[sq("d4")]);
  EXPECT_EQ(evalFrame.threat.moverThreatSquare, sq("d4"));
  EXPECT_EQ(evalFrame.threat.opponentThreat, 0);

  b = board("7k/8/8/4p3/3N4/4P3/8/K7 b -");
  evaluatefully(&b);
  EXPECT_EQ(evalFrame.threat.moverThreat, 0);
  EXPECT_EQ(evalFrame.threat.opponentThreat, 500 + evalFrame.pieceScore[sq("d4")]);
}

// An undefended bishop attacked by a rook, White to move, nothing else en
// prise: nothing is lost at resolution unless the bishop is pinned (by the
// rook to the king d1), when half its threat goes to Black.
TEST(PieceRule, AttackedBishopAtResolution) {
  Board free = board("k2r4/8/8/8/3B4/8/8/7K w -");
  evaluatefully(&free);
  EXPECT_EQ(evalFrame.threat.moverThreat, 750 + evalFrame.pieceScore[sq("d4")]);
  EXPECT_FALSE(pinnedat(&evalFrame, sq("d4")));
  EXPECT_EQ(evalFrame.termScore[termResolution][0], 0);
  EXPECT_EQ(evalFrame.termScore[termResolution][1], 0);

  Board pinned = board("k2r4/8/8/8/3B4/8/8/3K4 w -");
  evaluatefully(&pinned);
  const i32 threat = 750 + evalFrame.pieceScore[sq("d4")];
  EXPECT_EQ(evalFrame.threat.moverThreat, threat);
  EXPECT_TRUE(pinnedat(&evalFrame, sq("d4")));
  EXPECT_EQ(evalFrame.termScore[termResolution][0], threat / 2);
  EXPECT_EQ(evalFrame.termScore[termResolution][1], 0);
}

}  // namespace
}  // namespace talvik::test
