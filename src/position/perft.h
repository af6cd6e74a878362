// Counting the leaves of the legal move tree (perft), the move generator's
// test against published totals.
#pragma once

#include <cstdint>

#include "position/position.h"

namespace talvik {

// Perft depths are bounded so that the per-level move lists on the stack
// stay small.
constexpr i32 maxPerftDepth = 16;

// Leaves of the legal move tree of the given depth (1 or more) below the
// position with `side` to move, found with legalmoves, makemove and
// unmakemove only. The records must be consistent (as setposition leaves
// them); they are restored before the routine returns.
std::uint64_t perftleaves(Position* pos, PieceList* lists, SquareIndexMap* map, HashKey* key,
                          Material* material, i32 side, i32 depth);

}  // namespace talvik
