// Board analyses the search asks for at every node: what a move just made
// attacks (analysemove) and what can be won by captures on one square
// (exchangevalue). Both work on the board slots in place and allocate nothing.
#pragma once

#include "position/position.h"

namespace talvik {

// One attacked piece: its value to the attacker, and its square. Value 0 with
// square (-1, -1) means no target.
struct TargetRecord {
  i32 value;
  i32 file;
  i32 rank;

  friend constexpr bool operator==(const TargetRecord&, const TargetRecord&) = default;
};
static_assert(sizeof(TargetRecord) == 3 * sizeof(i32), "value, file, rank and nothing else");

// What the last analysemove call found. Callers read it before the next call.
struct MoveTargets {
  TargetRecord firstTarget;   // best attack discovered through the from-square
  TargetRecord secondTarget;  // best attack of the moved piece itself
  TargetRecord thirdTarget;   // best runner-up of either kind; negated when discovered
};

extern constinit thread_local MoveTargets moveTargets;

// A target worth at least this is the king (12000 less the dearest attacker's
// 9000 / 128 share); no other victim comes near it.
constexpr i32 kingTargetValue = pieceValue[king] - pieceValue[queen] / 128;

// analysemove results.
constexpr i32 attacksNothing = 0;
constexpr i32 attacksPiece = 1;
constexpr i32 attacksKing = 2;

// Called on the position after side's move from (fromFile, fromRank) to
// (toFile, toRank); fills moveTargets and returns attacksNothing,
// attacksPiece or attacksKing (the move gives check).
i32 analysemove(const Position* pos, i32 side, i32 fromFile, i32 fromRank, i32 toFile, i32 toRank);

// Static exchange on (file, rank), which holds a piece of -side; side
// captures first. Returns the balance of the best capture sequence from
// White's view. With legal set to 1, pinned pieces and pieces of a side in
// check stay out of the exchange. The board is restored before it returns.
i32 exchangevalue(i32 side, Position* pos, i32 file, i32 rank, i32 legal);

}  // namespace talvik
