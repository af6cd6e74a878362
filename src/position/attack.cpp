// The attack test: rays scanned outward from the square, then knight squares.
#include "position/position.h"
#include "position/raytables.h"

namespace talvik {

i32 safesquare(const Position* pos, i32 side, i32 file, i32 rank) {
  if (file == -1) {
    file = pos->kingfile(side);
    rank = pos->kingrank(side);
  }
  const i32 from = square(file, rank);
  for (i32 ray = 0; ray < rayCount; ++ray)
    if (rayattacks(pos, side, from, ray)) return 0;
  for (i32 k = 0; k < rayTables.knightCount[from]; ++k)
    if (side * pos->slot[rayTables.knightSquares[from][k]] == -knight) return 0;
  return 1;
}

}  // namespace talvik
