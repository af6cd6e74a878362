/*
 * Serves a full evaluation from a per-thread table: the inputs are listed afresh, compared with
 * those in the slot, and on a mismatch evaluated from that same listing and stored over the old
 * entry. materialState must already be set up for this position, because the game phase is taken
 * from it.
 */
#include "eval/evalcache.h"

#include <cassert>

#include "eval/eval.h"

namespace talvik {

constinit thread_local EvalCache evalCache{};

namespace {

EvalInputs inputsof(const Position* pos, const PieceList* lists, i32 side, PieceSets* sets) {
  // Zeroed first because listpieces leaves unused bytes alone; leftovers there would make equal
  // positions compare unequal.
  EvalInputs in{};
  listpieces(pos, lists, &in.pieces, sets);
  for (i32 si = 0; si < 2; ++si) in.count[si] = static_cast<std::int8_t>(lists->count(si));
  for (i32 i = 64; i < positionSlots; ++i) in.slots[i - 64] = (*pos)[i];
  in.side = side;
  in.gamePhase = materialState.gamePhase;
  return in;
}

}  // namespace

void cachedfullevaluate(const HashKey* key, Position* pos, const PieceList* lists, i32 side) {
  // The mask needs a power-of-two entry count: with 16384 entries, low word 0x12345 picks slot
  // 0x2345.
  EvalCacheEntry* e = &evalCache.entry[key->low & (evalCacheEntries - 1)];
  // The entry spans two or three cache lines and the cache is larger than
  // the nearer processor caches: its lines load while the inputs are listed.
  const auto* lines = reinterpret_cast<const char*>(e);
  __builtin_prefetch(lines);
  __builtin_prefetch(lines + sizeof(EvalCacheEntry) / 2);
  __builtin_prefetch(lines + sizeof(EvalCacheEntry) - 1);
  PieceSets sets;
  const EvalInputs in = inputsof(pos, lists, side, &sets);
  if (e->filled && e->inputs == in) {
    evalState.positionalScore[0] = e->positionalScore[0];
    evalState.positionalScore[1] = e->positionalScore[1];
#ifndef NDEBUG
    fullevaluate(pos, lists, side);
    assert(evalState.positionalScore[0] == e->positionalScore[0] &&
           evalState.positionalScore[1] == e->positionalScore[1]);
#endif
    return;
  }
  fullevaluatelisted(pos, lists, side, in.pieces, sets);
  e->inputs = in;
  e->positionalScore[0] = evalState.positionalScore[0];
  e->positionalScore[1] = evalState.positionalScore[1];
  e->filled = true;
}

}  // namespace talvik
