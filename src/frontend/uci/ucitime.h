// UCI mode's clock: the time share and hard limit of one move, in
// milliseconds, from the clock figures of the interface's go command.
#pragma once

#include <cstdint>

#include "position/position.h"

namespace talvik {

// Milliseconds kept back on every move for the interface and the pipes:
// the time between the interface's clock starting and our reading go, and
// between our printing bestmove and its clock stopping. The option Move
// Overhead sets it within these bounds.
constexpr std::int64_t uciDefaultOverheadMs = 50;
constexpr std::int64_t uciMinOverheadMs = 0;
constexpr std::int64_t uciMaxOverheadMs = 5000;
// Moves the rest of the game is planned as when the interface gives no
// movestogo; a movestogo above it is planned as this many too, since the
// driver rarely spends a whole share.
constexpr std::int64_t uciPlannedMoves = 20;
// Percent of the increment a move may spend on top of its part of the clock.
constexpr std::int64_t uciIncrementPercent = 75;
// No move may take more than this percent of the clock less the overhead.
constexpr std::int64_t uciMaxSpendPercent = 75;
// The hard limit (a stable choice ends the search) in percent of the share.
constexpr std::int64_t uciHardLimitPercent = 50;
// The smallest share: a share of 0 or less would mean no limit at all.
constexpr std::int64_t uciMinimumShareMs = 1;
// The poll routine ends a search at the last poll before its share runs
// out, judged by the poll gap (the longest time between two polls it has
// measured); the share still leaves room for one more gap, should a poll
// come late. With less usable time than this many gaps the program plays
// its statically best move without a search, as the console does on an
// almost empty clock.
constexpr std::int64_t uciStaticMoveGaps = 4;
// The poll gap assumed before the first search has measured one.
constexpr std::int64_t uciFirstPollGapMs = 10;

// The strength limit: UCI_Elo's range, and the nodes a move may search at a
// given rating, doubling every uciEloPerDoubling points from
// uciBaseNodes at uciBaseElo (measured against a rated opponent; see the
// README's table).
constexpr std::int64_t uciMinElo = 1350;
constexpr std::int64_t uciMaxElo = 1850;
constexpr std::int64_t uciBaseElo = 1450;
constexpr std::int64_t uciBaseNodes = 3000;
constexpr std::int64_t uciEloPerDoubling = 85;
std::int64_t strengthnodes(std::int64_t elo);

// What the clock allows one move, in milliseconds; share > 0 always.
struct UciMoveTime {
  i32 share;       // the poll routine stops the search once it has elapsed
  i32 hardLimit;   // the driver ends a search with a stable choice after it
  i32 staticMove;  // 1: no time to search, play the statically best move
};

// The program's move on a running clock: remaining and increment are the
// figures of the side to move (negative ones count as 0), movesToGo is 0
// or less when the interface gave none, pollGap the longest time between
// two polls of the last search, overhead the milliseconds kept back.
UciMoveTime clockmovetime(std::int64_t remaining, std::int64_t increment, std::int64_t movesToGo,
                          std::int64_t pollGap, std::int64_t overhead = uciDefaultOverheadMs);

// go movetime: the whole time less the overhead (at most half of it), all
// of it searched.
UciMoveTime fixedmovetime(std::int64_t moveTime, std::int64_t overhead = uciDefaultOverheadMs);

}  // namespace talvik
