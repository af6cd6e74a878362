// Perft: legalmoves at every node, the last level counted from the list.
#include "position/perft.h"

#include <cassert>

namespace talvik {

std::uint64_t perftleaves(Position* pos, PieceList* lists, SquareIndexMap* map, HashKey* key,
                          Material* material, i32 side, i32 depth) {
  assert(depth >= 1 && depth <= maxPerftDepth);
  MoveList list;
  const i32 last = legalmoves(side, &list, pos, 0);
  if (depth == 1) return static_cast<std::uint64_t>(last + 1);
  std::uint64_t leaves = 0;
  for (i32 i = 0; i <= last; ++i) {
    HashKey childKey = *key;
    Material childMaterial = *material;
    MoveUndo undo;
    playmove(&list[i], side, &childKey, &childMaterial, pos, lists, map, &undo);
    leaves += perftleaves(pos, lists, map, &childKey, &childMaterial, -side, depth - 1);
    takeback(&list[i], side, pos, lists, map, &undo);
  }
  return leaves;
}

}  // namespace talvik
