// The evaluation cache gives what the two passes give: on a repeated
// position, and never for a position that differs from the stored one only
// in the order of its piece lists, on which the threat record depends.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>

#include "eval/evalcache.h"
#include "fixture.h"

namespace talvik::test {
namespace {

std::pair<i32, i32> fullresult(Board* b) {
  fullevaluate(&b->pos, &b->lists, b->side);
  return {evalState.positionalScore[0], evalState.positionalScore[1]};
}

std::pair<i32, i32> cachedresult(Board* b) {
  cachedfullevaluate(&b->key, &b->pos, &b->lists, b->side);
  return {evalState.positionalScore[0], evalState.positionalScore[1]};
}

// The king in check on the queen's file (see the symmetry tests): White's
// queen e4 met before its king e1 gives one threat record, the king first
// another. Swapping the two list entries keeps board and key.
TEST(EvalCache, ListOrderIsPartOfTheEntry) {
  Board b = board("8/8/6k1/3p1q2/4Q3/3n4/8/4K3 w -");
  Board swapped = b;
  const i32 kingEntry = b.map[sq("e1")];
  const i32 queenEntry = b.map[sq("e4")];
  std::swap(swapped.lists.rank(1, kingEntry), swapped.lists.rank(1, queenEntry));
  std::swap(swapped.map[sq("e1")], swapped.map[sq("e4")]);
  const auto expected = fullresult(&b);
  const auto expectedSwapped = fullresult(&swapped);
  ASSERT_NE(expected, expectedSwapped);
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(cachedresult(&b), expected);
    EXPECT_EQ(cachedresult(&swapped), expectedSwapped);
  }
}

// Every test-suite position and every position one move later, each
// evaluated twice through the cache (the second time from its entry), and
// once more under another game phase.
TEST(EvalCache, RepeatsGiveTheFullResult) {
  MoveList moves;
  for (const char* file : {"/bratko-kopec.epd", "/wac.epd"}) {
    std::ifstream in(std::string(TALVIK_TEST_DATA) + file);
    std::string line;
    while (std::getline(in, line)) {
      Board root{};
      if (!loadboard(line, &root)) continue;
      const i32 last = legalmoves(root.side, &moves, &root.pos, 0);
      for (i32 i = -1; i <= last; ++i) {
        Board b = root;
        if (i >= 0) {
          MoveUndo undo;
          playmove(&moves[i], root.side, &b.key, &b.material, &b.pos, &b.lists, &b.map, &undo);
          b.side = -root.side;
        }
        const auto expected = fullresult(&b);
        EXPECT_EQ(cachedresult(&b), expected) << line;
        EXPECT_EQ(cachedresult(&b), expected) << line;
        const i32 phase = materialState.gamePhase;
        materialState.gamePhase = phase == 0 ? 3 : 0;
        const auto otherPhase = fullresult(&b);
        EXPECT_EQ(cachedresult(&b), otherPhase) << line;
        materialState.gamePhase = phase;
      }
    }
  }
}

}  // namespace
}  // namespace talvik::test
