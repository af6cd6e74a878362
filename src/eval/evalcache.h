// A cache of full evaluations for the search's lazy calls. An entry is used
// only when everything the two passes read is the same as when it was
// stored: every live list entry in list order with its square and piece
// (which is the whole board, since every piece has its entry), the list
// counts, slots 64..71, the side to move and the game phase. A threat tie
// keeps the piece met first, so the list order is part of what is compared,
// not only the board. The key only picks the slot.
#pragma once

#include <array>
#include <cstdint>

#include "eval/eval.h"
#include "position/position.h"

namespace talvik {

// What fullevaluate reads, packed for comparison.
struct EvalInputs {
  // The listing of the pieces (eval.h); the bytes not in use 0.
  PieceListing pieces;
  std::int8_t count[2];
  i32 slots[positionSlots - 64];
  i32 side;
  i32 gamePhase;

  friend bool operator==(const EvalInputs&, const EvalInputs&) = default;
};

struct EvalCacheEntry {
  EvalInputs inputs;
  i32 positionalScore[2];
  bool filled;
};

constexpr i32 evalCacheBits = 14;
constexpr std::size_t evalCacheEntries = std::size_t{1} << evalCacheBits;

struct EvalCache {
  EvalCacheEntry entry[evalCacheEntries];
};

extern constinit thread_local EvalCache evalCache;

// fullevaluate, or its stored result when the inputs are the same; either
// way evalState.positionalScore holds the result. The frame of the
// evaluation (evalFrame) is left as it was on a hit.
void cachedfullevaluate(const HashKey* key, Position* pos, const PieceList* lists, i32 side);

}  // namespace talvik
