// The attack test: rays scanned outward from the square, then knight squares.
#include <array>

#include "position/geometry.h"
#include "position/position.h"

namespace talvik {

namespace {

constexpr i32 rayCount = 8;
constexpr i32 firstStraightRay = 4;

// Rays in test order: the diagonals up-right, up-left, down-right,
// down-left, then the file and rank rays right, left, up, down.
constexpr Step rays[rayCount] = {{1, 1},  {-1, 1}, {1, -1}, {-1, -1},
                                 {1, 0}, {-1, 0}, {0, 1},  {0, -1}};

// raySquares[board index][ray]: how many squares the ray crosses before it
// leaves the board, so that the scan needs no edge test per step.
constexpr auto raySquares = [] {
  std::array<std::array<i32, rayCount>, 64> table{};
  for (i32 file = 0; file < 8; ++file)
    for (i32 rank = 0; rank < 8; ++rank)
      for (i32 ray = 0; ray < rayCount; ++ray) {
        i32 n = 0;
        while (onboard(file + (n + 1) * rays[ray].file, rank + (n + 1) * rays[ray].rank)) ++n;
        table[square(file, rank)][ray] = n;
      }
  return table;
}();

// Whether the first piece along the ray is an opponent piece that attacks
// along it. Pieces are seen by side, so the opponent's are negative.
bool rayattacks(const Position* pos, i32 side, i32 from, i32 ray) {
  const i32 delta = square(rays[ray].file, rays[ray].rank);
  const bool diagonal = ray < firstStraightRay;
  const i32 slider = diagonal ? -bishop : -rook;
  i32 at = from;
  for (i32 d = 1; d <= raySquares[from][ray]; ++d) {
    at += delta;
    const i32 seen = side * pos->slot[at];
    if (seen == 0) continue;
    if (seen == slider || seen == -queen) return true;
    if (d > 1) return false;
    // Opponent pawns capture towards the mover's side of the board.
    return seen == -king || (diagonal && seen == -pawn && rays[ray].rank == side);
  }
  return false;
}

}  // namespace

i32 safesquare(const Position* pos, i32 side, i32 file, i32 rank) {
  if (file == -1) {
    file = pos->kingfile(side);
    rank = pos->kingrank(side);
  }
  const i32 from = square(file, rank);
  for (i32 ray = 0; ray < rayCount; ++ray)
    if (rayattacks(pos, side, from, ray)) return 0;
  for (const Step& jump : knightSteps) {
    const i32 f = file + jump.file;
    const i32 r = rank + jump.rank;
    if (onboard(f, r) && side * pos->at(f, r) == -knight) return 0;
  }
  return 1;
}

}  // namespace talvik
