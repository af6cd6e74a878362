// The attack test: rays scanned outward from the square, then knight squares.
#include "position/position.h"

namespace talvik {

namespace {

struct Step {
  i32 file;
  i32 rank;
};

// Diagonal rays in test order: up-right, up-left, down-right, down-left.
constexpr Step diagonalRays[4] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
// File and rank rays in test order: right, left, up, down.
constexpr Step straightRays[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
// Knight squares in test order, as (file, rank) offsets.
constexpr Step knightJumps[8] = {{-1, 2}, {-1, -2}, {1, 2}, {1, -2},
                                 {2, -1}, {2, 1},   {-2, -1}, {-2, 1}};

constexpr bool onboard(i32 file, i32 rank) {
  return file >= 0 && file < 8 && rank >= 0 && rank < 8;
}

// The first piece along the ray, seen by side (own pieces positive), and its
// distance; 0 when the ray reaches the edge without meeting a piece.
i32 firstonray(const Position* pos, i32 side, i32 file, i32 rank, Step step, i32* distance) {
  i32 f = file + step.file;
  i32 r = rank + step.rank;
  for (i32 d = 1; onboard(f, r); ++d, f += step.file, r += step.rank) {
    const i32 seen = side * pos->at(f, r);
    if (seen != 0) {
      *distance = d;
      return seen;
    }
  }
  return 0;
}

}  // namespace

i32 safesquare(const Position* pos, i32 side, i32 file, i32 rank) {
  if (file == -1) {
    file = pos->kingfile(side);
    rank = pos->kingrank(side);
  }
  i32 d = 0;
  for (const Step& ray : diagonalRays) {
    const i32 seen = firstonray(pos, side, file, rank, ray, &d);
    if (seen == -bishop || seen == -queen) return 0;
    if (d == 1 && seen == -king) return 0;
    // Opponent pawns capture towards the mover's side of the board.
    if (d == 1 && seen == -pawn && ray.rank == side) return 0;
  }
  for (const Step& ray : straightRays) {
    const i32 seen = firstonray(pos, side, file, rank, ray, &d);
    if (seen == -rook || seen == -queen) return 0;
    if (d == 1 && seen == -king) return 0;
  }
  for (const Step& jump : knightJumps) {
    const i32 f = file + jump.file;
    const i32 r = rank + jump.rank;
    if (onboard(f, r) && side * pos->at(f, r) == -knight) return 0;
  }
  return 1;
}

}  // namespace talvik
