// Properties over real positions (the test suites' positions and every
// position one legal move from them): the full evaluation leaves the
// position alone, and a position and its colour-mirrored twin evaluate to
// mirrored totals.
//
// The one asymmetry of the evaluation itself is the queen's placement on
// the home rank: White's queen gets 0 on c1 and e1, Black's 10 on c8 and e8
// (the other squares mirror). A twin pair with a queen on one of those four
// squares therefore differs by 10 per such queen in the placement account,
// and, when that queen is attacked, in what the threat step and the threat
// resolution make of the queen's score. Every other term must mirror
// exactly, and in pairs without such a queen the totals must mirror exactly.
//
// A second asymmetry lies in the traversal order: the lists are numbered in
// board-index order, so the twin meets the pieces of one file in the
// opposite order. Only the threat record depends on the order, and only in
// two ways: a king in check takes the top place without a comparison, so a
// piece of the same file met after the check with a larger threat than the
// king's takes the top place in one twin and not in the other; and of two
// equal threats the one met first keeps the square, which matters when only
// one of them is pinned. Neither occurs among the test positions; the first
// is shown on a position of its own below.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "eval/frame.h"
#include "fixture.h"

namespace talvik::test {
namespace {

std::vector<Board> suitepositions() {
  std::vector<Board> boards;
  for (const char* file : {"/bratko-kopec.epd", "/wac.epd"}) {
    std::ifstream in(std::string(TALVIK_TEST_DATA) + file);
    std::string line;
    while (std::getline(in, line)) {
      Board b{};
      if (loadboard(line, &b)) boards.push_back(b);
    }
  }
  return boards;
}

// The suite positions and every position one legal move from them, each
// set up afresh.
std::vector<Board> testpositions() {
  std::vector<Board> boards;
  static MoveList moves;
  for (Board b : suitepositions()) {
    boards.push_back(b);
    const i32 last = legalmoves(b.side, &moves, &b.pos, 0);
    for (i32 i = 0; i <= last; ++i) {
      Board next = b;
      const Move& m = moves[i];
      i32 capturedEntry = 0;
      makemove(&next.key, b.side, &next.pos, &next.lists, &next.map, m.fromFile, m.fromRank,
               m.toFile, m.toRank, m.promotion, &next.material, &capturedEntry);
      next.side = -b.side;
      next.pos.sidetomove() = next.side;
      setposition(&next.key, &next.pos, &next.lists, &next.map, &next.material);
      boards.push_back(next);
    }
  }
  return boards;
}

struct Account {
  i32 total[2];
  i32 term[termCount][2];
};

Account evaluateaccount(Board* b) {
  // The phase belongs to the position last set up.
  setposition(&b->key, &b->pos, &b->lists, &b->map, &b->material);
  evaluatefully(b);
  Account account{};
  for (i32 si = 0; si < 2; ++si) {
    account.total[si] = evalState.positionalScore[si];
    for (i32 term = 0; term < termCount; ++term)
      account.term[term][si] = evalFrame.termScore[term][si];
  }
  return account;
}

// Queens on the squares whose placement differs from the mirror image, by
// side index, and whether any of them is attacked.
struct QueenAsymmetry {
  i32 count[2];
  bool attacked;
};

QueenAsymmetry queenasymmetry(Board* b) {
  QueenAsymmetry result{};
  evaluatefully(b);
  for (const char* name : {"c1", "e1", "c8", "e8"}) {
    const i32 code = b->pos[sq(name)];
    const bool ownHome = (code == queen && name[1] == '1') || (code == -queen && name[1] == '8');
    if (!ownHome) continue;
    const i32 si = code > 0 ? 1 : 0;
    ++result.count[si];
    if (cheapestattacker(&evalFrame, sq(name), 1 - si) != none) result.attacked = true;
  }
  return result;
}

TEST(EvaluationProperties, LeavesThePositionUnchanged) {
  const std::vector<Board> boards = testpositions();
  ASSERT_GT(boards.size(), 5000u);
  for (Board b : boards) {
    const Board before = b;
    evaluatefully(&b);
    ASSERT_EQ(b.pos, before.pos);
    ASSERT_EQ(b.lists, before.lists);
    ASSERT_EQ(b.material, before.material);
  }
}

TEST(EvaluationProperties, MirroredTwinsMirror) {
  i32 exact = 0, queenPairs = 0;
  for (Board b : testpositions()) {
    Board twin = mirrored(b);
    const QueenAsymmetry queens = queenasymmetry(&b);
    const Account a = evaluateaccount(&b);
    const Account t = evaluateaccount(&twin);
    // White's queen on c1/e1 gets 10 less than Black's twin on c8/e8.
    const i32 placementShift[2] = {10 * queens.count[0], -10 * queens.count[1]};
    const bool asymmetric = queens.count[0] + queens.count[1] > 0;
    for (i32 si = 0; si < 2; ++si) {
      for (i32 term = 0; term < termCount; ++term) {
        const i32 expected =
            t.term[term][1 - si] + (term == termPlacement ? placementShift[si] : 0);
        const bool threatTerm = term == termResolution;
        if (threatTerm && queens.attacked) continue;
        EXPECT_EQ(a.term[term][si], expected)
            << "term " << term << " side " << si << " " << fenof(b);
      }
      if (!asymmetric) {
        EXPECT_EQ(a.total[si], t.total[1 - si]) << "side " << si << " " << fenof(b);
      }
    }
    asymmetric ? ++queenPairs : ++exact;
  }
  // Both kinds of pair occur among the test positions.
  EXPECT_GT(exact, 0);
  EXPECT_GT(queenPairs, 0);
}

// White's king e1 is in check from the knight d3; the queen e4, attacked
// by the pawn d5 and pinning Black's queen f5 to the king g6, has a larger
// threat than the king. White meets the queen first and the check then
// takes the top place; the twin meets the king e8 first and the queen e5
// then overtakes it. The records hold the same two values in opposite
// places, and only the resolution differs.
TEST(EvaluationProperties, CheckOnTheQueensFileBreaksTheMirror) {
  Board b = board("8/8/6k1/3p1q2/4Q3/3n4/8/4K3 w -");
  Board twin = mirrored(b);
  const Account a = evaluateaccount(&b);
  const ThreatRecord record = evalFrame.threat;
  const i32 kingThreat = 3000 + evalFrame.pieceScore[sq("e1")];
  const i32 queenThreat = 9000 / 4 + evalFrame.pieceScore[sq("e4")];
  ASSERT_GT(queenThreat, kingThreat);
  EXPECT_EQ(record.moverThreat, kingThreat);
  EXPECT_EQ(record.moverThreat2, queenThreat);
  EXPECT_EQ(record.moverThreatSquare, sq("e1"));

  const Account t = evaluateaccount(&twin);
  EXPECT_EQ(evalFrame.threat.moverThreat, queenThreat);
  EXPECT_EQ(evalFrame.threat.moverThreat2, kingThreat);
  EXPECT_EQ(evalFrame.threat.moverThreatSquare, sq("e5"));

  for (i32 si = 0; si < 2; ++si) {
    for (i32 term = 0; term < termCount; ++term) {
      if (term == termResolution) continue;
      EXPECT_EQ(a.term[term][si], t.term[term][1 - si]) << "term " << term << " side " << si;
    }
  }
  // The mover cashes its capture either way; the opponent gets half of the
  // top threat, which is the king's in one twin and the queen's in the other.
  EXPECT_EQ(a.term[termResolution][1], t.term[termResolution][0]);
  EXPECT_EQ(a.term[termResolution][0], kingThreat / 2);
  EXPECT_EQ(t.term[termResolution][1], queenThreat / 2);
}

}  // namespace
}  // namespace talvik::test
