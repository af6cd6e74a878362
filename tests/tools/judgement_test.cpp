// The judgement of moves by the mover's winning chances: what a move gives
// away of its expected result sets its mark, so that a won game kept won
// costs nothing however far the score falls, and the summary of a side.
#include <gtest/gtest.h>

#include "tools/judgement.h"

namespace talvik::tools {
namespace {

constexpr SideValue pawns(double p) { return SideValue{p, 0}; }
constexpr SideValue mates{0, 1};
constexpr SideValue mated{0, -1};

TEST(Judgement, MarksFollowTheLossOfWinningChances) {
  struct Case {
    SideValue before;
    SideValue after;
    bool playedBest;
    int mark;
  };
  const Case cases[] = {
      {pawns(0), pawns(-1.0), false, markInaccuracy},  // a pawn in a level game
      {pawns(0), pawns(-1.5), false, markMistake},
      {pawns(0), pawns(-2.0), false, markBlunder},
      {pawns(2.0), pawns(0), false, markBlunder},  // an advantage thrown away
      {pawns(0.3), pawns(-0.2), false, markNone},
      {pawns(14), pawns(8), false, markNone},    // a won game kept won
      {pawns(-8), pawns(-14), false, markNone},  // a lost game kept lost
      {mates, pawns(10), false, markNone},       // a mate missed, the game still won
      {mates, pawns(3), false, markBlunder},     // a mate missed, the game in doubt
      {pawns(3), mated, false, markBlunder},
      {pawns(0), pawns(1), false, markNone},  // the search found more after the move
      {pawns(0), pawns(-5), true, markNone},  // the move found best is never marked
  };
  for (const Case& c : cases) {
    EXPECT_EQ(markofdrop(resultdrop(c.before, c.after, c.playedBest)), c.mark)
        << c.before.pawns << "/" << c.before.mate << " to " << c.after.pawns << "/"
        << c.after.mate;
  }
}

TEST(Judgement, ExpectedResultRunsFromMatedToMating) {
  EXPECT_DOUBLE_EQ(expectedresult(pawns(0)), 0.5);
  EXPECT_DOUBLE_EQ(expectedresult(mates), 1.0);
  EXPECT_DOUBLE_EQ(expectedresult(mated), 0.0);
  EXPECT_NEAR(expectedresult(pawns(1)) + expectedresult(pawns(-1)), 1.0, 1e-12);
  EXPECT_LT(expectedresult(pawns(20)), 1.0);
  EXPECT_GT(expectedresult(pawns(20)), expectedresult(pawns(10)));
}

TEST(Judgement, AccuracyIsFullForNothingGivenAwayAndFallsToNothing) {
  EXPECT_NEAR(moveaccuracy(0.0), 100.0, 0.001);
  EXPECT_GT(moveaccuracy(0.05), moveaccuracy(0.10));
  EXPECT_EQ(moveaccuracy(1.0), 0.0);
}

TEST(Judgement, SummaryCountsMarksAndAveragesLossAndAccuracy) {
  SideSummary s;
  EXPECT_EQ(s.text(), "0 inaccuracies, 0 mistakes, 0 blunders, average loss 0.00, accuracy 100");
  s.add(pawns(0), pawns(-1.0), false);  // ?!, one pawn
  s.add(pawns(0), pawns(-2.0), false);  // ??, two pawns
  s.add(pawns(0), pawns(-0.5), true);   // the best move: nothing lost
  s.add(mates, pawns(30), false);       // clamped: nothing lost
  EXPECT_EQ(s.inaccuracies, 1);
  EXPECT_EQ(s.mistakes, 0);
  EXPECT_EQ(s.blunders, 1);
  EXPECT_DOUBLE_EQ(s.averageloss(), 3.0 / 4);
  EXPECT_EQ(s.text().rfind("1 inaccuracy, 0 mistakes, 1 blunder, average loss 0.75, accuracy ", 0),
            0u)
      << s.text();
}

}  // namespace
}  // namespace talvik::tools
