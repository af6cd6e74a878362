// Evaluation: the material curve, game phase and lazy-evaluation entry, and
// the two-pass positional evaluation behind it.
#pragma once

#include <array>
#include <cstdint>

#include "position/material.h"
#include "position/position.h"

namespace talvik {

// What the evaluation keeps between calls: the positional totals of the last
// full run. The material-derived values of the position last set up are
// `materialState` (position/material.h).
struct EvalState {
  i32 positionalScore[2];  // index 0 Black, 1 White
};

extern constinit thread_local EvalState evalState;

// One counter of nodes and evaluations: evaluate counts every call, the
// search every node it enters.
struct NodeCounter {
  i32 nodeCount;
};

extern constinit thread_local NodeCounter nodeCounter;

// One more node or evaluation. The count wraps like the 32-bit counter it is
// instead of overflowing during a long ponder.
inline void countnode() {
  nodeCounter.nodeCount = static_cast<i32>(static_cast<u32>(nodeCounter.nodeCount) + 1u);
}

constexpr i32 materialTableSize = 1024;
extern i32 materialScoreTable[materialTableSize];

void fillmaterialtable();
i32 materialscore(const Material* material);
// One side's part of the material score: the curve at its total.
i32 materialcurve(i32 total);

// White-view score; window 0 always evaluates fully, `none` never, anything
// else is a bound in the search's doubled scale for the lazy test.
i32 evaluate(const HashKey* key, const Material* material, Position* pos, const PieceList* lists,
             i32 side, i32 window);
void fullevaluate(Position* pos, const PieceList* lists, i32 side);

// The pieces in the order the evaluation visits them: per side (Black,
// then White) each live list entry's square and code from the last entry
// down, then -1. The order decides which threat is recorded first.
using PieceListing = std::array<std::int8_t, 2 * (2 * pieceListMaxEntries + 1)>;
// The squares of the listed pieces: of[side index][type], of[side index][0]
// all of that side's.
struct PieceSets {
  std::uint64_t of[2][7];
};
// Writes the listing's bytes in use (the rest are left as they were) and
// the sets.
void listpieces(const Position* pos, const PieceList* lists, PieceListing* listing,
                PieceSets* sets);
// fullevaluate from the listing and the sets of pos and lists.
void fullevaluatelisted(Position* pos, const PieceList* lists, i32 side,
                        const PieceListing& listing, const PieceSets& sets);

}  // namespace talvik
