// Pondering: the predicted move, the credit and the interruption.
#include "frontend/ponder.h"

#include <gtest/gtest.h>

namespace talvik::test {
namespace {

// Two tables drive these checks: one asks ponderwanted() whether to think during the opponent's
// turn, the other lets settleponder() compare the accepted move with the predicted one. In the
// rows, pondering is wanted only with ponderMode 1, a ply already played, a nonzero opponentSide
// and a lastIndex of at least 0. Settling turns mode -1 back to 1 whether or not the prediction
// held.
TEST(Ponder, WantedOnlyOnTheOpponentsTurnOfAGameUnderWay) {
  struct WantCase {
    i32 ponderMode;
    i32 gamePlies;
    i32 opponentSide;
    i32 lastIndex;
    bool wanted;
  };
  constexpr WantCase cases[] = {
      {1, 2, 1, 19, true},  {1, 1, -1, 19, true}, {0, 2, 1, 19, false}, {-1, 2, 1, 19, false},
      {1, 0, 1, 19, false}, {1, 2, 0, 19, false}, {1, 2, 1, -1, false}, {1, 2, 1, 0, true},
  };
  for (const WantCase& c : cases) {
    Settings s = {};
    s.ponderMode = c.ponderMode;
    s.opponentSide = c.opponentSide;
    static Game g;
    g.gamePlies = c.gamePlies;
    g.lastIndex = c.lastIndex;
    EXPECT_EQ(ponderwanted(s, g), c.wanted)
        << c.ponderMode << " " << c.gamePlies << " " << c.opponentSide << " " << c.lastIndex;
  }
}

TEST(Ponder, CreditStaysOnlyForThePredictedMove) {
  struct SettleCase {
    i32 ponderMode;
    i32 predicted;
    i32 accepted;
    i32 creditAfter;
    i32 modeAfter;
  };
  constexpr SettleCase cases[] = {
      {-1, 7, 7, 12, 1},  // predicted: the seconds pondered count for the reply
      {-1, 7, 3, 0, 1},   // another move: no credit
      {1, 7, 3, 12, 1},   // no ponder search this turn: nothing to settle
      {0, 7, 3, 12, 0},
  };
  // The prediction lives in a global, so it is put back after the last row.
  const PonderState saved = ponderState;
  for (const SettleCase& c : cases) {
    Settings s = {};
    s.ponderMode = c.ponderMode;
    // A nonzero start tells a kept credit, 12, from a dropped one, 0.
    s.ponderCredit = 12;
    ponderState.predicted = c.predicted;
    settleponder(&s, c.accepted);
    EXPECT_EQ(s.ponderCredit, c.creditAfter) << c.ponderMode << " " << c.accepted;
    EXPECT_EQ(s.ponderMode, c.modeAfter) << c.ponderMode << " " << c.accepted;
  }
  ponderState = saved;
}

}  // namespace
}  // namespace talvik::test
