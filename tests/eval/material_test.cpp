// The material curve, the material score and the phase rule.
#include <gtest/gtest.h>

#include "eval/eval.h"
#include "fixture.h"

namespace talvik::test {
namespace {

// Pins the material part of the evaluation to exact numbers, from the curve table through the
// score of a board to the game phase. Totals are indexed 1 for White and 0 for Black. Phase,
// margin, balance and stronger side are read from the global materialState, which holds the latest
// result, so a test sets up a board or applies the rule before reading it.
struct TableEntry {
  i32 index;
  i32 value;
};

// Entries 225 and 325 lie just below an integer: plain double arithmetic
// would give 27816 and 41384.
constexpr TableEntry curveCheckpoints[] = {
    {0, -18339},  {1, -18086},  {7, -16577},  {23, -12628}, {39, -8788},  {78, 111},
    {225, 27815}, {296, 37889}, {304, 38889}, {325, 41383}, {591, 56669}, {1023, 17054},
};

TEST(MaterialCurve, MatchesCheckpoints) {
  fillmaterialtable();
  for (const TableEntry& entry : curveCheckpoints) {
    EXPECT_EQ(materialScoreTable[entry.index], entry.value) << "entry " << entry.index;
  }
}

// Entry 591, at 56669, is the peak: the curve is back down to 17054 at entry 1023. Ties with the
// peak are allowed.
TEST(MaterialCurve, NoEntryExceedsEntry591) {
  fillmaterialtable();
  for (i32 i = 0; i < materialTableSize; ++i) {
    EXPECT_LE(materialScoreTable[i], materialScoreTable[591]) << "entry " << i;
  }
}

// Each total includes 12000 for the king, so a lone White rook gives 17000 against 12000. The
// score is White's view: the same rook on Black's side turns 9551 into -9551.
struct MaterialCase {
  const char* fen;
  i32 white;
  i32 black;
  i32 score;
};

constexpr MaterialCase materialCases[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", 51000, 51000, 0},
    {"rnbqkbnr/ppppppp1/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", 51000, 50000, 1000},
    {"4k3/8/8/8/4P3/8/8/4K3 w -", 13000, 12000, 1762},
    {"4k3/8/8/8/4N3/8/8/4K3 w -", 15000, 12000, 5711},
    {"4k3/8/8/8/8/8/8/R3K3 w -", 17000, 12000, 9551},
    {"4k3/8/8/8/8/8/8/4K3 w -", 12000, 12000, 0},
    {"4k3/8/8/8/8/8/8/r3K3 w -", 12000, 17000, -9551},
};

TEST(MaterialScore, CountsBothSidesThroughTheCurve) {
  for (const MaterialCase& c : materialCases) {
    const Board b = board(c.fen);
    ASSERT_NE(b.side, 0) << c.fen;
    EXPECT_EQ(b.material[1], c.white) << c.fen;
    EXPECT_EQ(b.material[0], c.black) << c.fen;
    EXPECT_EQ(materialscore(&b.material), c.score) << c.fen;
    // The balance is the plain difference, not the curve's value: 5000 for the rook that scores
    // 9551.
    EXPECT_EQ(materialState.materialBalance, c.white - c.black) << c.fen;
  }
}

TEST(MaterialScore, CountSkipsCapturedEntries) {
  Board b = board("4k3/8/8/8/4N3/8/8/R3K3 w -");
  // Capture the knight the way makemove marks it: the entry keeps its place.
  const i32 knightEntry = b.map[sq("e4")];
  b.pos[sq("e4")] = 0;
  b.lists.file(1, knightEntry) = -1;
  // A zeroed Material makes the result come from this count alone: king 12000 plus rook 5000,
  // without the knight's 3000.
  Material material{};
  countmaterial(&b.pos, &b.lists, &material);
  EXPECT_EQ(material[1], 17000);
  EXPECT_EQ(material[0], 12000);
}

struct PhaseCase {
  i32 stronger;  // material of the stronger side without its king
  i32 phase;
};

constexpr PhaseCase phaseBoundaries[] = {
    {0, 5},     {4105, 5},  {4106, 4},  {10263, 4}, {10264, 3}, {16421, 3},
    {16422, 2}, {22578, 2}, {22579, 1}, {30789, 1}, {30790, 0}, {39000, 0},
};

TEST(PhaseRule, BoundariesAndMargins) {
  for (const PhaseCase& c : phaseBoundaries) {
    for (const i32 whiteStronger : {1, 0}) {
      Material material{};
      material[whiteStronger] = 12000 + c.stronger;
      material[1 - whiteStronger] = 12000;
      applyphaserule(&material);
      // With 0 extra, both sides stand at 12000, so neither is stronger and the index is -1.
      const i32 expectedStronger = c.stronger == 0 ? -1 : whiteStronger;
      EXPECT_EQ(materialState.gamePhase, c.phase) << c.stronger;
      EXPECT_EQ(materialState.lazyMargin, c.phase * 400 + 1200) << c.stronger;
      EXPECT_EQ(materialState.strongerSide, expectedStronger) << c.stronger;
    }
  }
}

TEST(PhaseRule, EqualMaterialTakesWhitesTotal) {
  Material material{};
  // Less the king's 12000 this leaves 10264, the lowest value of phase 3, so a tie still gets its
  // phase from the total.
  material[0] = material[1] = 12000 + 10264;
  applyphaserule(&material);
  EXPECT_EQ(materialState.strongerSide, -1);
  EXPECT_EQ(materialState.materialBalance, 0);
  EXPECT_EQ(materialState.gamePhase, 3);
}

TEST(PhaseRule, StartPositionIsPhaseZero) {
  // The returned board is dropped; the call matters for the materialState it sets. 51000 - 12000 =
  // 39000 lies above 30790, hence phase 0.
  board("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq");
  EXPECT_EQ(materialState.gamePhase, 0);
  EXPECT_EQ(materialState.lazyMargin, 1200);
  EXPECT_EQ(materialState.strongerSide, -1);
}

}  // namespace
}  // namespace talvik::test
