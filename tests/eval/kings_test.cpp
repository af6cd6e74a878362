// Second-pass king rule: flight squares, neighbour control, the opening
// quarter, the shelter and castling rules, and the check.
#include <gtest/gtest.h>

#include "eval/frame.h"
#include "fixture.h"

namespace talvik::test {
namespace {

struct KingCase {
  const char* name;
  const char* fen;
  EvalTerm term;
  i32 white;
  i32 black;
};

constexpr KingCase kingCases[] = {
    // Bare kings: a line gives 150 + 20, a single neighbour 150.
    {"free king e1", "4k3/8/8/8/8/8/8/n3K3 w -", termKingFlight, 620, 620},
    // d1 is attacked; f1 lies on the rook's line behind the king.
    {"king on a rook's rank", "4k3/8/8/8/8/8/8/r3K3 w -", termKingFlight, 450, 620},
    // Start position: d2 and e2 held four times each.
    {"start, guarded neighbours", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",
     termKingGuard, 100, 100},
    {"start, castling rights", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",
     termKingCastling, 730, 730},
    // d1 held by the knight c3 and the rook d8 against the king alone.
    {"enemy-controlled neighbour", "3rk3/8/8/8/8/2n5/8/4K3 w -", termKingDanger, 0, 160},
    // Castled short behind f2, g2, h2: 7 * 1200 * 5 / 35.
    {"shelter", "rnbqkbnr/pppppppp/8/8/4P3/5N2/PPPPBPPP/RNBQ1RK1 w kq", termKingShelter, 1200, 0},
    {"shelter, g-pawn on g3", "rnbqkbnr/pppppppp/8/8/4P3/5NP1/PPPPBP1P/RNBQ1RK1 w kq",
     termKingShelter, 960, 0},
    {"shelter, g- and h-pawns gone", "rnbqkbnr/pppppppp/8/8/4P3/5N2/PPPPBP2/RNBQ1RK1 w kq",
     termKingShelter, 0, 0},
    // The g2 pawn attacked by a Black pawn on h3 is under pressure: 5 - 4.
    {"shelter, g-pawn under pressure", "rnbqkbnr/ppppppp1/8/8/4P3/5N1p/PPPPBPPP/RNBQ1RK1 w kq",
     termKingShelter, 7 * 1200 * 1 / 35, 0},
    {"shelter, queen side", "rnbqkbnr/pppppppp/8/8/3P4/2N1B3/PPPQPPPP/2KR1BNR w kq",
     termKingShelter, 1200, 0},
    // King g1 with its rook on h1 is not castled: without a right nothing.
    {"rook still on h1, no right", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1BKR w kq",
     termKingShelter, 0, 0},
    {"rook still on h1, no right, castling", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1BKR w kq",
     termKingCastling, 0, 730},
    // With the right: g2 and h2 give n = 2, T = 16800, 16800 / 46; f1 empty
    // adds 16800 / 300 (g1 is the king's own square).
    {"rook still on h1, right held", "rnbqkbnr/pppppppp/8/8/8/4B3/PPPPPPPP/RNBQ2KR w Kkq",
     termKingCastling, 365 + 56, 730},
    // Queen side with b1, c1, d1 empty: 365 + 3 * 56.
    {"queen side path", "rnbqkbnr/pppppppp/8/8/8/2NBQ3/PPPPPPPP/R3KBNR w Qkq", termKingCastling,
     365 + 3 * 56, 730},
    // Pawns a3 (n = 1) and b2: T = 8400, 8400 / 46.
    {"queen side, a-pawn advanced", "rnbqkbnr/pppppppp/8/8/8/P7/1PPPPPPP/RNBQKBNR w Qkq",
     termKingCastling, 182, 730},
    // a- and b-pawns gone: n = 2 - 2.
    {"queen side, pawns gone", "rnbqkbnr/pppppppp/8/8/8/8/2PPPPPP/RNBQKBNR w Qkq",
     termKingCastling, 0, 730},
    // Pawns are looked for from the home rank, empty squares on the king's
    // own rank: king e2 in phase 3 (kingWeight 1), g2 and h2 give n = 2,
    // T = 2400; f2 is empty, g2 is not (f1 and g1 are not counted).
    {"king off its home rank", "4k3/8/8/8/8/8/4K1PP/3Q3R w K", termKingCastling,
     2400 / 46 + 2400 / 300, 0},
    // Pawn ending: kingWeight 0.
    {"pawn ending", "6k1/5ppp/8/8/8/8/5PPP/6K1 w -", termKingShelter, 0, 0},
    // Start position in phase 0: 109 quartered to 27.
    {"opening quarter", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", termKingQuarter,
     27 - 109, 27 - 109},
    // Check with no flight square: 375 + 3000; with one flight square: 375;
    // a lone king: nothing.
    {"check, no flight", "6k1/8/8/8/8/8/6PP/4r2K w -", termKingCheck, 0, 375 + 3000},
    {"check, a flight square", "6k1/8/8/8/8/8/6P1/4r2K w -", termKingCheck, 0, 375},
    {"check, lone king", "6k1/8/8/8/8/8/8/4r2K w -", termKingCheck, 0, 0},
};

TEST(KingRule, Terms) {
  for (const KingCase& c : kingCases) {
    Board b = board(c.fen);
    ASSERT_NE(b.side, 0) << c.name;
    evaluatefully(&b);
    EXPECT_EQ(evalFrame.termScore[c.term][1], c.white) << c.name;
    EXPECT_EQ(evalFrame.termScore[c.term][0], c.black) << c.name;
  }
}

// A king in check becomes the mover's top threat without a comparison; the
// old top threat moves to second place.
TEST(KingRule, CheckEntersTheThreatRecord) {
  // The undefended queen h5 is attacked by the pawn g6 (g = 9000) and is met
  // before the king.
  Board b = board("6k1/8/6p1/7Q/8/8/6P1/4r2K w -");
  evaluatefully(&b);
  const i32 queenThreat = 9000 / 4 + evalFrame.pieceScore[sq("h5")];
  EXPECT_EQ(evalFrame.threat.moverThreat, 3000 + evalFrame.pieceScore[sq("h1")]);
  EXPECT_EQ(evalFrame.threat.moverThreatSquare, sq("h1"));
  EXPECT_EQ(evalFrame.threat.moverThreat2, queenThreat);

  Board lone = board("6k1/8/8/8/8/8/8/4r2K w -");
  evaluatefully(&lone);
  EXPECT_EQ(evalFrame.threat.moverThreat, 3000 + evalFrame.pieceScore[sq("h1")]);
}

// The check penalty reads the count word the lists were built with.
TEST(KingRule, CheckPenaltyReadsTheCountWord) {
  Board b = board("6k1/8/8/8/8/8/6P1/4r2K w -");
  const i32 pawnEntry = b.map[sq("g2")];
  b.pos[sq("g2")] = 0;
  b.lists.file(1, pawnEntry) = -1;
  evaluatefully(&b);
  EXPECT_EQ(evalFrame.termScore[termKingCheck][0], 375);
}

}  // namespace
}  // namespace talvik::test
