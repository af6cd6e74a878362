// The attack test: rays scanned outward from the square, then knight squares.
#include "position/occupancy.h"
#include "position/position.h"
#include "position/raytables.h"

namespace talvik {

i32 safesquare(const Position* pos, i32 side, i32 file, i32 rank) {
  if (file == -1) {
    file = pos->kingfile(side);
    rank = pos->kingrank(side);
  }
  const i32 from = square(file, rank);
  // The first piece along each ray is the nearest occupied square on it.
  const std::uint64_t occupied = occupancy(pos);
  for (i32 ray = 0; ray < rayCount; ++ray) {
    const i32 at = nearestonray(occupied, from, ray);
    if (at < 0) continue;
    const i32 seen = side * pos->slot[at];
    const i32 slider = ray < firstRankFileRay ? -bishop : -rook;
    if (seen == slider || seen == -queen) return 0;
    if (at != from + squareReach.rayDelta[ray]) continue;
    // Opponent pawns capture towards the mover's side of the board.
    if (seen == -king ||
        (ray < firstRankFileRay && seen == -pawn && rayDirection[ray].rank == side))
      return 0;
  }
  for (i32 k = 0; k < squareReach.knightCount[from]; ++k)
    if (side * pos->slot[squareReach.knightSquares[from][k]] == -knight) return 0;
  return 1;
}

}  // namespace talvik
