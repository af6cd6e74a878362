// History heuristic: per side, piece type and move squares, how often a move
// was best, weighted by the depth at which it was best. It survives from
// search to search and is scaled down at the start of each.
#pragma once

#include "position/position.h"

namespace talvik {

constexpr i32 historySize = 49152;  // 2 sides * 6 types * 64 * 64 squares

// Counters stay within 0..historyMax so that one times historyScale still
// fits in 32 bits; the doubling credit stops at historyDoublingCap.
constexpr i32 historyMax = 2097151;          // 2^21 - 1
constexpr i32 historyDoublingCap = 1048575;  // 2^20 - 1
constexpr i32 historyMaxShift = 20;          // credits above 2^20 add 1
constexpr i32 historyScale = 1024;           // the largest counter after normalising
// A node that failed high earns two more doublings than one that failed low.
constexpr i32 historyFailHighBonus = 2;

// Index: sideIndex + 2 * (type - 1) + 12 * (ff + 8 * fr + 64 * tf + 512 * tr).
struct HistoryTable {
  i32 counter[historySize];
};

extern constinit thread_local HistoryTable historyTable;

constexpr i32 historyindex(i32 side, i32 type, i32 fromFile, i32 fromRank, i32 toFile,
                           i32 toRank) {
  return sideindex(side) + 2 * (type - 1) +
         12 * (fromFile + 8 * fromRank + 64 * toFile + 512 * toRank);
}

// Adds 2^d while d <= 20 and the counter is at most 2^20 - 1, otherwise 1
// while the counter is below the cap.
void credithistory(HistoryTable* history, i32 index, i32 d);

// The credit depth of a node's best move: remaining / 8, plus 2 when the node
// failed high (best > gamma).
constexpr i32 historycreditdepth(i32 remaining, i32 best, i32 gamma) {
  return remaining / 8 + (best > gamma ? historyFailHighBonus : 0);
}

// Credits the move of side that a node found best, the mover's type read
// from the node's board.
void creditmove(HistoryTable* history, const Position* pos, i32 side, const Move* move, i32 d);

// Scales each side's counters so that its largest becomes 1024 (all stay 0
// when the side has none).
void normalisehistory(HistoryTable* history);
void clearhistory(HistoryTable* history);

}  // namespace talvik
