// The history heuristic's counters: reading, crediting and ageing them.
#include "search/history.h"

#include <algorithm>
#include <cstdint>

namespace talvik {

constinit thread_local HistoryTable historyTable{};

void credithistory(HistoryTable* history, i32 index, i32 d) {
  i32& c = history->counter[index];
  // At both limits the sum is 1048575 + 1048576 = 2097151, exactly historyMax.
  if (d >= 0 && d <= historyMaxShift && c <= historyDoublingCap) {
    c += i32{1} << d;
  } else if (c < historyMax) {
    c += 1;
  }
}

void creditmove(HistoryTable* history, const Position* pos, i32 side, const Move* move, i32 d) {
  // The from square must still hold the mover, so pos is the board before the move.
  const i32 type = side * pos->at(move->fromFile, move->fromRank);
  credithistory(
      history,
      historyindex(side, type, move->fromFile, move->fromRank, move->toFile, move->toRank), d);
}

void normalisehistory(HistoryTable* history) {
  // The two sides interleave: even indices Black, odd indices White. Both
  // are walked at once; a counter at 0 stays there.
  i32 largest[2] = {1, 1};
  for (i32 i = 0; i < historySize; i += 2) {
    largest[0] = std::max(largest[0], history->counter[i]);
    largest[1] = std::max(largest[1], history->counter[i + 1]);
  }
  for (i32 i = 0; i < historySize; i += 2) {
    i32& blackCounter = history->counter[i];
    i32& whiteCounter = history->counter[i + 1];
    if ((blackCounter | whiteCounter) == 0) continue;
    blackCounter = static_cast<i32>(std::int64_t{blackCounter} * historyScale / largest[0]);
    whiteCounter = static_cast<i32>(std::int64_t{whiteCounter} * historyScale / largest[1]);
  }
}

void clearhistory(HistoryTable* history) {
  for (i32& c : history->counter) c = 0;
}

}  // namespace talvik
