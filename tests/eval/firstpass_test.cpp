// First-pass rules: placement, touches, forks, batteries, pins, skewers, the
// pawn back-up and the lone king, each on one piece of a small position.
#include <gtest/gtest.h>

#include "eval/frame.h"
#include "fixture.h"

namespace talvik::test {
namespace {

struct TermCase {
  const char* name;
  const char* fen;
  const char* square;  // the piece whose first-pass rule runs
  EvalTerm term;
  i32 amount;  // credited to the piece's side
};

constexpr TermCase termCases[] = {
    // The queen's home-rank placement is not the mirror image of Black's.
    {"White queen d1", "4k3/8/8/8/8/8/8/3QK3 w -", "d1", termPlacement, 10},
    {"White queen e1", "3k4/8/8/8/8/8/8/K3Q3 w -", "e1", termPlacement, 0},
    {"White queen c1", "3k4/8/8/8/8/8/8/K1Q5 w -", "c1", termPlacement, 0},
    {"Black queen d8", "3qk3/8/8/8/8/8/8/4K3 w -", "d8", termPlacement, 10},
    {"Black queen e8", "k3q3/8/8/8/8/8/8/3K4 w -", "e8", termPlacement, 10},
    {"Black queen c8", "k1q5/8/8/8/8/8/8/3K4 w -", "c8", termPlacement, 10},
    {"Black knight f6 reads White's f3", "4k3/8/5n2/8/8/8/8/4K3 w -", "f6", termPlacement, 80},
    // Pawn e4 touching a knight and a rook: 35 + 40, fork 3000 / 8.
    {"pawn fork touches", "7k/8/8/3n1r2/4P3/8/8/K7 w -", "e4", termTouch, 75},
    {"pawn fork", "7k/8/8/3n1r2/4P3/8/8/K7 w -", "e4", termFork, 375},
    {"pawn against knight and pawn", "7k/8/8/3n1p2/4P3/8/8/K7 w -", "e4", termFork, 0},
    {"pawn against knight and pawn touches", "7k/8/8/3n1p2/4P3/8/8/K7 w -", "e4", termTouch, 35},
    {"Black pawn fork", "k7/8/8/4p3/3N1B2/8/8/7K w -", "e5", termFork, 375},
    // Knight fork of king and rook: the second largest is the rook.
    {"knight fork of king and rook", "8/2k1r3/8/3N4/8/8/8/K7 w -", "d5", termFork, 625},
    {"knight touching king and pawn", "8/2k1p3/8/3N4/8/8/8/K7 w -", "d5", termFork, 0},
    // Bishop b2 behind its queen c3: battery 30, queen touched 3, knight e5
    // at half weight 10 / 2.
    {"diagonal battery", "8/8/8/4n2k/8/2Q5/1B6/K7 w -", "b2", termBattery, 30},
    {"diagonal battery touches", "8/8/8/4n2k/8/2Q5/1B6/K7 w -", "b2", termTouch, 8},
    // Only the first piece on a diagonal can be a battery partner.
    {"second diagonal partner counts", "8/8/8/4B2k/8/2Q5/1B6/K7 w -", "b2", termBattery, 30},
    // Rook a1 behind its rook a2 and queen a3: 60 for each.
    {"line battery", "7k/8/8/8/8/Q7/R7/R6K w -", "a1", termBattery, 120},
    // Rook e1, knight e4, queen e8: pin 3000 / 8.
    {"rook pin", "4q2k/8/8/8/4n3/8/8/K3R3 w -", "e1", termPin, 375},
    {"rook, knight and bishop", "4b2k/8/8/8/4n3/8/8/K3R3 w -", "e1", termPin, 0},
    {"rook, knight and bishop, no skewer", "4b2k/8/8/8/4n3/8/8/K3R3 w -", "e1", termSkewer, 0},
    {"rook, queen and rook", "4r2k/8/8/8/4q3/8/8/K3R3 w -", "e1", termSkewer, 0},
    // Rook e1, king e4, queen e8: the front piece is worth more, 9000 / 8.
    {"rook skewer", "4q3/8/8/8/4k3/8/8/K3R3 b -", "e1", termSkewer, 1125},
    {"rook skewer is no pin", "4q3/8/8/8/4k3/8/8/K3R3 b -", "e1", termPin, 0},
    {"bishop pin of knight to rook", "8/8/7k/4r3/8/2n5/8/B6K w -", "a1", termPin, 375},
    {"own piece in front", "4q2k/8/8/8/4N3/8/8/K3R3 w -", "e1", termPin, 0},
    {"enemy behind the second piece", "4q2k/8/8/4p3/4n3/8/8/K3R3 w -", "e1", termPin, 0},
    // Rook a1 behind its rook a2: the knight a4 beyond the partner is met at
    // half weight and is no front piece, so the queen a8 pins nothing. The
    // touches: rook 4, knight 3 / 2, queen 35 / 4 (the ray runs on after its
    // first counted piece), own king h1 0.
    {"line battery, no pin beyond it", "q6k/8/8/8/n7/8/R7/R6K w -", "a1", termPin, 0},
    {"line battery, no skewer beyond it", "q6k/8/8/8/n7/8/R7/R6K w -", "a1", termSkewer, 0},
    {"line battery, touches beyond it", "q6k/8/8/8/n7/8/R7/R6K w -", "a1", termTouch, 4 + 1 + 8},
    {"pin without the battery", "q6k/8/8/8/n7/8/8/R6K w -", "a1", termPin, 375},
    // Lone White king on e4 in phase 5: 16 * 5 * 16; Black's king is not alone.
    {"lone king", "4k3/p7/8/8/4K3/8/8/8 w -", "e4", termPlacement, 1280},
    {"king with a pawn", "4k3/p7/8/8/4K3/8/8/8 w -", "e8", termPlacement, 3},
    // A king touches its neighbours with the king's row.
    {"king touches", "8/8/8/8/8/2k5/1nq5/K7 b -", "a1", termTouch, 1},
};

TEST(FirstPass, TermsOfOnePiece) {
  for (const TermCase& c : termCases) {
    Board b = board(c.fen);
    ASSERT_NE(b.side, 0) << c.name;
    const EvalFrame& f = firstpassof(&b, c.square);
    const i32 si = b.pos[sq(c.square)] > 0 ? 1 : 0;
    EXPECT_EQ(f.termScore[c.term][si], c.amount) << c.name;
  }
}

TEST(FirstPass, PinnedFlag) {
  struct PinCase {
    const char* fen;
    const char* slider;
    const char* front;
    i32 flag;
  };
  constexpr PinCase pinCases[] = {
      {"4q2k/8/8/8/4n3/8/8/K3R3 w -", "e1", "e4", 1},  // 9000 - 5000 >= 3000
      {"8/8/7k/4r3/8/2n5/8/B6K w -", "a1", "c3", 0},   // 5000 - 3000 < 3000
      {"4q3/8/8/8/4k3/8/8/K3R3 b -", "e1", "e4", 0},   // a skewer
      {"4b2k/8/8/8/4n3/8/8/K3R3 w -", "e1", "e4", 0},  // bishop not worth more
      {"q6k/8/8/8/n7/8/R7/R6K w -", "a1", "a4", 0},    // behind a battery partner
      {"q6k/8/8/8/n7/8/8/R6K w -", "a1", "a4", 1},
  };
  for (const PinCase& c : pinCases) {
    Board b = board(c.fen);
    const EvalFrame& f = firstpassof(&b, c.slider);
    EXPECT_EQ(pinnedat(&f, sq(c.front)) ? 1 : 0, c.flag) << c.fen;
  }
}

struct MapCase {
  const char* name;
  const char* fen;
  const char* piece;
  const char* target;
  i32 balance;
  i32 cheapest;  // of the piece's side on the target
};

constexpr MapCase mapCases[] = {
    // Bishop b2, own queen c3: the ray runs on for the balance, not for the
    // cheapest attacker; the knight e5 counts, f6 behind it does not.
    {"battery partner", "8/8/8/4n2k/8/2Q5/1B6/K7 w -", "b2", "c3", 1, 3000},
    {"beyond the battery", "8/8/8/4n2k/8/2Q5/1B6/K7 w -", "b2", "d4", 1, none},
    {"first counted piece", "8/8/8/4n2k/8/2Q5/1B6/K7 w -", "b2", "e5", 1, none},
    {"behind the first counted piece", "8/8/8/4n2k/8/2Q5/1B6/K7 w -", "b2", "f6", 0, none},
    // Rook a1 behind its rook a2 and queen a3.
    {"line partner", "7k/8/8/8/8/Q7/R7/R6K w -", "a1", "a2", 1, 5000},
    {"second line partner", "7k/8/8/8/8/Q7/R7/R6K w -", "a1", "a3", 1, none},
    {"beyond both partners", "7k/8/8/8/8/Q7/R7/R6K w -", "a1", "a8", 1, none},
    // Bishop a1 behind its pawn c3 backs up the pawn's capture on d4.
    {"pawn back-up, near square", "7k/8/8/8/8/2P5/8/B6K w -", "a1", "b2", 1, 3000},
    {"pawn back-up, pawn", "7k/8/8/8/8/2P5/8/B6K w -", "a1", "c3", 1, 3000},
    {"pawn back-up", "7k/8/8/8/8/2P5/8/B6K w -", "a1", "d4", 1, none},
    {"pawn back-up, further on", "7k/8/8/8/8/2P5/8/B6K w -", "a1", "e5", 0, none},
    // Black's bishop backs up a pawn only on rays towards rank 1.
    {"Black pawn back-up", "7b/8/5p2/8/8/8/8/K5k1 b -", "h8", "e5", -1, none},
    {"Black pawn on a rising ray", "8/8/7k/8/8/2p5/8/b6K w -", "a1", "d4", 0, none},
    {"Black pawn on a rising ray, pawn", "8/8/7k/8/8/2p5/8/b6K w -", "a1", "c3", -1, 3000},
    // A rook behind an own pawn on a file gets no back-up.
    {"rook behind a pawn", "7k/8/8/8/8/4P3/8/K3R3 w -", "e1", "e4", 0, none},
    // A king marks its neighbours with the king's value.
    {"king neighbour", "7k/8/8/8/8/8/8/K7 w -", "a1", "b2", 1, 12000},
    // Pawn captures.
    {"White pawn capture square", "7k/8/8/8/4P3/8/8/K7 w -", "e4", "d5", 1, 1000},
    {"White pawn front square", "7k/8/8/8/4P3/8/8/K7 w -", "e4", "e5", 0, none},
    {"Black pawn capture square", "7k/8/8/4p3/8/8/8/K7 w -", "e5", "f4", -1, 1000},
    {"knight target", "7k/8/8/8/8/8/8/N6K w -", "a1", "b3", 1, 3000},
};

TEST(FirstPass, AttackMaps) {
  for (const MapCase& c : mapCases) {
    Board b = board(c.fen);
    ASSERT_NE(b.side, 0) << c.name;
    const EvalFrame& f = firstpassof(&b, c.piece);
    const i32 si = b.pos[sq(c.piece)] > 0 ? 1 : 0;
    EXPECT_EQ(attackbalance(&f, sq(c.target)), c.balance) << c.name;
    EXPECT_EQ(cheapestattacker(&f, sq(c.target), si), c.cheapest) << c.name;
  }
}

// The lone-king factor reads the count word the lists were built with: a
// side stripped to its king during a search keeps its old count.
TEST(FirstPass, LoneKingReadsTheCountWord) {
  Board b = board("4k3/8/8/8/4K3/8/8/6N1 w -");
  ASSERT_EQ(materialState.gamePhase, 5);
  const i32 knightEntry = b.map[sq("g1")];
  b.pos[sq("g1")] = 0;
  b.lists.file(1, knightEntry) = -1;
  EXPECT_EQ(firstpassof(&b, "e4").termScore[termPlacement][1], 16);

  buildlists(&b.pos, &b.lists, &b.map);
  EXPECT_EQ(firstpassof(&b, "e4").termScore[termPlacement][1], 1280);
}

}  // namespace
}  // namespace talvik::test
