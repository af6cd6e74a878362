// The attack test: the square's attack sets of each piece kind met with the
// opponent's pieces of that kind.
#include <cassert>

#include "position/bitboard.h"
#include "position/position.h"
#include "position/raytables.h"
#include "position/shortcuts.h"

namespace talvik {

i32 safesquarebyrays(const Position* pos, i32 side, i32 file, i32 rank) {
  if (file == -1) {
    file = pos->kingfile(side);
    rank = pos->kingrank(side);
  }
  const i32 from = square(file, rank);
  for (i32 ray = 0; ray < rayCount; ++ray)
    if (rayattacksbywalk(pos, side, from, ray)) return 0;
  for (i32 k = 0; k < squareReach.knightCount[from]; ++k)
    if (side * pos->slot[squareReach.knightSquares[from][k]] == -knight) return 0;
  return 1;
}

i32 safesquare(const Position* pos, i32 side, i32 file, i32 rank) {
  if (file == -1) {
    file = pos->kingfile(side);
    rank = pos->kingrank(side);
  }
  const i32 sq = square(file, rank);
  const bool attacked = attackedwith(pos, side, sq, occupiedbits(pos));
  assert(attacked == (safesquarebyrays(pos, side, file, rank) == 0));
  return attacked ? 0 : 1;
}

}  // namespace talvik
