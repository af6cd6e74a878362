// The history heuristic's counters: reading, crediting and ageing them.
#include "search/history.h"

#include <cstdint>

namespace talvik {

constinit thread_local HistoryTable historyTable{};

void credithistory(HistoryTable* history, i32 index, i32 d) {
  i32& c = history->counter[index];
  if (d >= 0 && d <= historyMaxShift && c <= historyDoublingCap) {
    c += i32{1} << d;
  } else if (c < historyMax) {
    c += 1;
  }
}

void creditmove(HistoryTable* history, const Position* pos, i32 side, const Move* move, i32 d) {
  const i32 type = side * pos->at(move->fromFile, move->fromRank);
  credithistory(
      history,
      historyindex(side, type, move->fromFile, move->fromRank, move->toFile, move->toRank), d);
}

void normalisehistory(HistoryTable* history) {
  // The two sides interleave: even indices Black, odd indices White.
  for (i32 sideIndex = 0; sideIndex < 2; ++sideIndex) {
    i32 largest = 1;
    for (i32 i = sideIndex; i < historySize; i += 2) {
      if (history->counter[i] > largest) largest = history->counter[i];
    }
    for (i32 i = sideIndex; i < historySize; i += 2) {
      const std::int64_t scaled = std::int64_t{history->counter[i]} * historyScale / largest;
      history->counter[i] = static_cast<i32>(scaled);
    }
  }
}

void clearhistory(HistoryTable* history) {
  for (i32& c : history->counter) c = 0;
}

}  // namespace talvik
