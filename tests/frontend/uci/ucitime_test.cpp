// UCI mode's clock: the share and hard limit of a move from the clock
// figures of go, as a table of cases, and whole games of moves that each
// take their share plus a poll gap, from 1 s + 0.01 s to hours.
#include "frontend/uci/ucitime.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace talvik::test {
namespace {

struct ClockCase {
  std::int64_t remaining, increment, movesToGo, pollGap;
  i32 share, hardLimit, staticMove;
};

// Overhead 50 ms, 20 planned moves, 75 % of the increment, at most 75 % of
// the usable clock less one poll gap, hard limit half the share.
constexpr ClockCase clockCases[] = {
    {60000, 600, 0, 10, 3447, 1723, 0},           // 1 min + 0.6 s: 59950 / 20 + 450
    {1000, 10, 0, 10, 54, 27, 0},                 // 1 s + 0.01 s: 950 / 20 + 7
    {10000, 100, 0, 5, 572, 286, 0},              // 10 s + 0.1 s
    {3600000, 0, 0, 10, 179997, 89998, 0},        // an hour, no increment
    {7200000, 30000, 40, 10, 382497, 191248, 0},  // 40 moves in 2 h: planned as 20
    {5000, 0, 5, 10, 990, 495, 0},                // 5 moves to go
    {10000, 0, 1, 10, 7452, 3726, 0},             // the last move of a session: 75 % less a gap
    {100, 1000, 0, 1, 36, 18, 0},                 // an increment far above the clock
    {1000, -100, 0, 10, 47, 23, 0},               // a negative increment counts as none
    {90, 10, 0, 10, 9, 4, 0},                     // 40 ms usable, just four gaps
    {89, 10, 0, 10, 1, 0, 1},                     // less than four gaps: the static move
    {49, 10, 0, 1, 1, 0, 1},                      // less than the overhead
    {0, 0, 0, 10, 1, 0, 1},
    {-5, 0, 0, 10, 1, 0, 1},
    {INT64_MAX, INT64_MAX, 0, 10, 2147483647, 1073741823, 0},  // beyond any clock
};

TEST(UciClock, ShareAndHardLimitByCase) {
  for (const ClockCase& c : clockCases) {
    const UciMoveTime t = clockmovetime(c.remaining, c.increment, c.movesToGo, c.pollGap);
    EXPECT_EQ(t.share, c.share) << c.remaining << " + " << c.increment << " / " << c.movesToGo;
    EXPECT_EQ(t.hardLimit, c.hardLimit) << c.remaining << " + " << c.increment;
    EXPECT_EQ(t.staticMove, c.staticMove) << c.remaining << " + " << c.increment;
  }
}

TEST(UciClock, MovetimeKeepsTheOverheadBackButAtMostHalf) {
  constexpr std::int64_t given[] = {1000, 60, 1, 0, -3};
  constexpr i32 shares[] = {950, 30, 1, 1, 1};
  for (size_t i = 0; i < sizeof given / sizeof given[0]; i++) {
    const UciMoveTime t = fixedmovetime(given[i]);
    EXPECT_EQ(t.share, shares[i]) << given[i];
    EXPECT_EQ(t.hardLimit, shares[i]) << given[i];
    EXPECT_EQ(t.staticMove, 0);
  }
}

// Move Overhead: the clock less the overhead is planned, and movetime keeps
// the overhead back (at most half of it).
TEST(UciClock, TheOverheadIsKeptBackOnEveryMove) {
  struct OverheadCase {
    std::int64_t remaining, moveTime, overhead;
    i32 share;
  };
  constexpr OverheadCase cases[] = {
      {60000, 0, 0, 3000}, {60000, 0, 1000, 2950}, {60000, 0, 5000, 2750},
      {0, 1000, 0, 1000},  {0, 1000, 300, 700},    {0, 1000, 5000, 500},
  };
  for (const OverheadCase& c : cases) {
    const UciMoveTime t = c.moveTime > 0 ? fixedmovetime(c.moveTime, c.overhead)
                                         : clockmovetime(c.remaining, 0, 0, 10, c.overhead);
    EXPECT_EQ(t.share, c.share) << c.remaining << " " << c.moveTime << " " << c.overhead;
  }
  EXPECT_EQ(clockmovetime(5000, 0, 0, 10, 5000).staticMove, 1);
}

// Every move takes its whole share, one poll gap more and a millisecond of
// pipe; a static move takes the millisecond alone. The clock must never run
// out, and no share may reach past the clock less the overhead.
TEST(UciClock, WholeGamesNeverRunOutOfTime) {
  constexpr std::int64_t bases[] = {1000, 2000, 10000, 60000, 600000, 3600000, 10800000};
  constexpr std::int64_t gaps[] = {1, 10, 30};
  constexpr std::int64_t pipeMs = 1;
  constexpr int moves = 200;
  for (std::int64_t base : bases) {
    for (std::int64_t increment : {base / 100, base / 1000}) {
      for (std::int64_t movesToGo : {0, 40}) {
        for (std::int64_t gap : gaps) {
          std::int64_t clock = base;
          for (int move = 0; move < moves; move++) {
            const std::int64_t toGo = movesToGo > 0 ? movesToGo - move % movesToGo : 0;
            const UciMoveTime t = clockmovetime(clock, increment, toGo, gap);
            const std::int64_t spent = t.staticMove != 0 ? pipeMs : t.share + gap + pipeMs;
            if (t.staticMove == 0) {
              ASSERT_LE(t.share + gap, clock - uciDefaultOverheadMs) << base << " move " << move;
            }
            clock -= spent;
            ASSERT_GT(clock, 0) << base << " + " << increment << " gap " << gap << " move "
                                << move;
            clock += increment;
            if (movesToGo > 0 && toGo == 1) clock += base;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace talvik::test
