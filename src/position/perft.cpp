// Perft: legalmoves at every node, the last level counted from the list.
#include "position/perft.h"

#include <cassert>

namespace talvik {

MadeMove domove(Position* pos, PieceList* lists, SquareIndexMap* map, HashKey* key,
                  Material* material, i32 side, const Move& move) {
  MadeMove made{move, pos->at(move.toFile, move.toRank), 0,
                {(*pos)[slotWhiteCastle], (*pos)[slotBlackCastle], pos->enpassant()}};
  makemove(key, side, pos, lists, map, move.fromFile, move.fromRank, move.toFile, move.toRank,
           move.promotion, material, &made.capturedEntry);
  return made;
}

// Restores the board, lists and map, and slots 68..70; the key and the
// material are the caller's to restore.
void undomove(Position* pos, PieceList* lists, SquareIndexMap* map, i32 side,
              const MadeMove& made) {
  const Move& m = made.move;
  unmakemove(side, pos, lists, map, m.fromFile, m.fromRank, m.toFile, m.toRank, m.promotion,
             made.capturedPiece, made.capturedEntry);
  (*pos)[slotWhiteCastle] = made.savedSlots[0];
  (*pos)[slotBlackCastle] = made.savedSlots[1];
  pos->enpassant() = made.savedSlots[2];
}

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
    const MadeMove made = domove(pos, lists, map, &childKey, &childMaterial, side, list[i]);
    leaves += perftleaves(pos, lists, map, &childKey, &childMaterial, -side, depth - 1);
    undomove(pos, lists, map, side, made);
  }
  return leaves;
}

}  // namespace talvik
