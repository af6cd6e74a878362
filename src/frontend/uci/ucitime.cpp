/*
 * Turns clock figures into one move's share and hard limit by integer arithmetic. Both time
 * functions clamp their inputs first, then finish in fromshare, which keeps the share within 1 ms
 * and the i32 range. The node limit for a rating is computed separately, and nothing here holds
 * state.
 */
#include "frontend/uci/ucitime.h"

#include <climits>
#include <cmath>

namespace talvik {

namespace {

constexpr std::int64_t percent = 100;
// Clock figures beyond this (about 31 years) count as this, so that no sum
// below can overflow.
constexpr std::int64_t maxClockMs = 1000000000000LL;

std::int64_t clamp(std::int64_t value, std::int64_t low, std::int64_t high) {
  return value < low ? low : value > high ? high : value;
}

UciMoveTime fromshare(std::int64_t share, std::int64_t hardPercent) {
  const std::int64_t kept = clamp(share, uciMinimumShareMs, INT_MAX);
  // At a share of 1 ms and 50 percent the division leaves a hard limit of 0.
  return {static_cast<i32>(kept), static_cast<i32>(kept * hardPercent / percent), 0};
}

}  // namespace

UciMoveTime clockmovetime(std::int64_t remaining, std::int64_t increment, std::int64_t movesToGo,
                          std::int64_t pollGap, std::int64_t overhead) {
  const std::int64_t gap = clamp(pollGap, 0, maxClockMs);
  const std::int64_t usable = clamp(remaining, 0, maxClockMs) - clamp(overhead, 0, maxClockMs);
  // With a gap of 0 the second test misses a usable time of 0, so the first one catches it.
  if (usable <= 0 || usable < uciStaticMoveGaps * gap) {
    UciMoveTime none = fromshare(uciMinimumShareMs, uciHardLimitPercent);
    none.staticMove = 1;
    return none;
  }
  const std::int64_t moves =
      movesToGo > 0 && movesToGo < uciPlannedMoves ? movesToGo : uciPlannedMoves;
  const std::int64_t bonus = clamp(increment, 0, maxClockMs) * uciIncrementPercent / percent;
  // With 60000 ms left, increment 1000, gap 10 and overhead 50: 59950 / 20 + 750 = 3747, well
  // under the cap of 44952.
  const std::int64_t wanted = usable / moves + bonus;
  // The search may run one gap past its share.
  const std::int64_t most = usable * uciMaxSpendPercent / percent - gap;
  return fromshare(wanted < most ? wanted : most, uciHardLimitPercent);
}

UciMoveTime fixedmovetime(std::int64_t moveTime, std::int64_t overhead) {
  const std::int64_t given = clamp(moveTime, 0, maxClockMs);
  const std::int64_t most = clamp(overhead, 0, maxClockMs);
  // For 60 ms and an overhead of 50, 30 is kept back.
  const std::int64_t kept = given / 2 < most ? given / 2 : most;
  return fromshare(given - kept, percent);
}

std::int64_t strengthnodes(std::int64_t elo) {
  // Negative below uciBaseElo, which shrinks the node count; 1535 gives one doubling, 6000 nodes.
  const double doublings =
      static_cast<double>(clamp(elo, uciMinElo, uciMaxElo) - uciBaseElo) / uciEloPerDoubling;
  return static_cast<std::int64_t>(static_cast<double>(uciBaseNodes) * std::exp2(doublings));
}

}  // namespace talvik
