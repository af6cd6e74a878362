// Perft: legalmoves at every node, the last level counted from the list.
#include "position/perft.h"

#include <cassert>

#include "position/shortcuts.h"

namespace talvik {

std::uint64_t perftleaves(Position* pos, PieceList* lists, SquareIndexMap* map, HashKey* key,
                          Material* material, i32 side, i32 depth) {
  assert(depth >= 1 && depth <= maxPerftDepth);
  // The caller's lists serve the generator: the order of the moves differs
  // from legalmoves' fresh lists, their number does not.
  MoveList list;
  const i32 last = legalfilter(side, &list, genmoves(side, &list, pos, lists, 0), pos, lists, map);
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
