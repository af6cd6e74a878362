// The half-move clock and the draw rules of the game record and the search.
#include "position/drawrules.h"

namespace talvik {

namespace {

// Material totals, kings included, that can hide a drawn ending: the bare
// king, and a king with a minor piece (or three pawns, which is why the
// pieces are counted).
constexpr i32 bareKing = kingValue;
constexpr i32 kingAndMinor = kingValue + pieceValue[knight];
constexpr i32 maxDrawnPieces = 2;

i32 livepieces(const PieceList* lists, i32 sideIndex) {
  i32 count = 0;
  for (i32 entry = lists->count(sideIndex); entry >= 1; --entry) {
    if (lists->file(sideIndex, entry) != -1) ++count;
  }
  return count;
}

}  // namespace

i32 clockaftermove(const Position* pos, i32 side, const Move* move, i32 clock) {
  const bool capture = pos->at(move->toFile, move->toRank) != 0;
  const bool pawnMove = pos->at(move->fromFile, move->fromRank) == side * pawn;
  return capture || pawnMove ? 0 : clock + 1;
}

bool lacksmatingmaterial(const Material* material, const PieceList* lists) {
  for (i32 weak = 0; weak <= 1; ++weak) {
    const i32 strong = 1 - weak;
    if ((*material)[weak] == bareKing &&
        ((*material)[strong] == bareKing || (*material)[strong] == kingAndMinor) &&
        livepieces(lists, strong) <= maxDrawnPieces) {
      return true;
    }
  }
  return false;
}

i32 recordrepetitions(const HashKey* history, i32 current, i32 clock) {
  const i32 reach = clock < current ? clock : current;
  const i32 window = reach - reach % 2;
  i32 equal = 0;
  for (i32 k = current - window; k <= current - 2 && equal < 2; k += 2) {
    if (history[k] == history[current]) equal++;
  }
  return equal;
}

i32 searchrepetitions(const HashKey* history, i32 count, i32 clock, const HashKey* key) {
  i32 j = count - (clock & ~1) + 1;
  while (j < 0) j += 2;
  i32 equal = 0;
  for (; j <= count - 1 && equal < 2; j += 2) {
    if (history[j] == *key) ++equal;
  }
  return equal;
}

}  // namespace talvik
