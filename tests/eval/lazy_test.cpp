// The evaluation entry: full runs, the lazy bounds and the node count.
#include <gtest/gtest.h>

#include <iterator>

#include "eval/eval.h"
#include "fixture.h"

namespace talvik::test {
namespace {

// Checks when evaluate may stop at a bound instead of running in full. The two positional totals
// in evalState tell which happened: values planted there survive an early return and are
// overwritten by a full run. The margin comes from the global materialState, which board() sets,
// so a board is loaded right before its calls.
constexpr i32 startTotal = 2642;  // each side's positional total at the start
constexpr i32 sentinel = 777;

// The window is compared on twice the score's scale: 2401 exceeds 2 * (0 + 1200) and gives the
// bound 1200, while 2400 equals it and runs in full.
struct WindowCase {
  i32 window;
  i32 result;
  bool fullRun;
};

// Start position: material score 0, margin 1200; the comparisons are strict.
constexpr WindowCase windowCases[] = {
    {0, 0, true},     {2401, 1200, false},   {2400, 0, true},         {-2401, -1200, false},
    {-2400, 0, true}, {100000, 1200, false}, {-100000, -1200, false}, {1, 0, true},
};

TEST(LazyEvaluation, WindowsAroundTheMargin) {
  for (const WindowCase& c : windowCases) {
    Board b = board(startFen);
    evalState.positionalScore[0] = evalState.positionalScore[1] = sentinel;
    const i32 result = evaluate(&b.key, &b.material, &b.pos, &b.lists, b.side, c.window);
    EXPECT_EQ(result, c.result) << "window " << c.window;
    const i32 expectedTotal = c.fullRun ? startTotal : sentinel;
    EXPECT_EQ(evalState.positionalScore[0], expectedTotal) << "window " << c.window;
    EXPECT_EQ(evalState.positionalScore[1], expectedTotal) << "window " << c.window;
  }
}

// With none, the stored difference 500 - 200 is added to the material score 1762, and both totals
// stay as they were.
TEST(LazyEvaluation, NoneWindowReusesTheLastTotals) {
  Board b = board("4k3/8/8/8/4P3/8/8/4K3 w -");
  evalState.positionalScore[1] = 500;
  evalState.positionalScore[0] = 200;
  const i32 result = evaluate(&b.key, &b.material, &b.pos, &b.lists, b.side, none);
  EXPECT_EQ(result, 1762 + 300);
  EXPECT_EQ(evalState.positionalScore[1], 500);
  EXPECT_EQ(evalState.positionalScore[0], 200);
}

TEST(LazyEvaluation, MarginFollowsThePhase) {
  // King and pawn against king: phase 5, margin 3200, material score 1762.
  Board b = board("4k3/8/8/8/4P3/8/8/4K3 w -");
  ASSERT_EQ(materialState.lazyMargin, 3200);
  EXPECT_EQ(evaluate(&b.key, &b.material, &b.pos, &b.lists, b.side, 2 * (1762 + 3200) + 1),
            1762 + 3200);
  EXPECT_EQ(evaluate(&b.key, &b.material, &b.pos, &b.lists, b.side, 2 * (1762 - 3200) - 1),
            1762 - 3200);
  // Exactly on the upper bound, 2 * 4962 = 9924, the full run gives 2153 rather than 4962.
  EXPECT_EQ(evaluate(&b.key, &b.material, &b.pos, &b.lists, b.side, 2 * (1762 + 3200)), 2153);
}

TEST(LazyEvaluation, EveryCallCountsAsANode) {
  Board b = board(startFen);
  // The counter is global, so evaluations in other tests may have raised it. Eight windows, early
  // returns included, plus the none call give 9.
  nodeCounter.nodeCount = 0;
  for (const WindowCase& c : windowCases) {
    evaluate(&b.key, &b.material, &b.pos, &b.lists, b.side, c.window);
  }
  evaluate(&b.key, &b.material, &b.pos, &b.lists, b.side, none);
  EXPECT_EQ(nodeCounter.nodeCount, static_cast<i32>(std::size(windowCases)) + 1);
}

}  // namespace
}  // namespace talvik::test
