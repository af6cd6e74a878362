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

// One move made and taken back the way every caller of makemove does it:
// slots 68..70, key and material restored from copies.
struct MadeMove {
  Move move;
  i32 capturedPiece;
  i32 capturedEntry;
  i32 savedSlots[3];
};

MadeMove domove(Position* pos, PieceList* lists, SquareIndexMap* map, HashKey* key,
                  Material* material, i32 side, const Move& move);
void undomove(Position* pos, PieceList* lists, SquareIndexMap* map, i32 side,
              const MadeMove& made);

}  // namespace talvik
