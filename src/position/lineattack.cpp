// One line of the attack test, and the legality and check tests of a move
// built on it.
#include <array>
#include <cstdint>

#include "position/shortcuts.h"

namespace talvik {

namespace {

struct Step {
  i32 file;
  i32 rank;
};

constexpr i32 rayCount = 8;
constexpr i32 firstStraightRay = 4;
constexpr i32 noRay = -1;

constexpr Step rays[rayCount] = {{1, 1},  {-1, 1}, {1, -1}, {-1, -1},
                                 {1, 0}, {-1, 0}, {0, 1},  {0, -1}};

constexpr bool onboard(i32 file, i32 rank) {
  return file >= 0 && file < 8 && rank >= 0 && rank < 8;
}

// rayTowards[from][to]: the ray from `from` that crosses `to`, or noRay.
// raySquares[from][ray]: the squares the ray crosses before the edge.
struct LineTables {
  std::array<std::array<std::int8_t, 64>, 64> rayTowards{};
  std::array<std::array<std::int8_t, rayCount>, 64> raySquares{};
};

constexpr LineTables lineTables = [] {
  LineTables t{};
  for (auto& row : t.rayTowards) row.fill(noRay);
  for (i32 file = 0; file < 8; ++file)
    for (i32 rank = 0; rank < 8; ++rank)
      for (i32 ray = 0; ray < rayCount; ++ray) {
        i32 n = 0;
        for (i32 f = file + rays[ray].file, r = rank + rays[ray].rank; onboard(f, r);
             f += rays[ray].file, r += rays[ray].rank) {
          t.rayTowards[square(file, rank)][square(f, r)] = static_cast<std::int8_t>(ray);
          ++n;
        }
        t.raySquares[square(file, rank)][ray] = static_cast<std::int8_t>(n);
      }
  return t;
}();

i32 abs32(i32 x) { return x < 0 ? -x : x; }

bool knightgap(i32 a, i32 b) {
  const i32 df = abs32(a / 8 - b / 8);
  const i32 dr = abs32(a % 8 - b % 8);
  return (df == 1 && dr == 2) || (df == 2 && dr == 1);
}

i32 kingsquare(const Position* pos, i32 side) {
  return square(pos->kingfile(side), pos->kingrank(side));
}

}  // namespace

const std::array<std::array<std::int8_t, 64>, 64> lineRays = lineTables.rayTowards;

i32 lineattacked(const Position* pos, i32 side, i32 from, i32 through) {
  const i32 ray = lineTables.rayTowards[from][through];
  if (ray == noRay) return 0;
  const i32 delta = square(rays[ray].file, rays[ray].rank);
  const bool diagonal = ray < firstStraightRay;
  const i32 slider = diagonal ? -bishop : -rook;
  i32 at = from;
  for (i32 d = 1; d <= lineTables.raySquares[from][ray]; ++d) {
    at += delta;
    const i32 seen = side * pos->slot[at];
    if (seen == 0) continue;
    if (seen == slider || seen == -queen) return 1;
    if (d > 1) return 0;
    return seen == -king || (diagonal && seen == -pawn && rays[ray].rank == side) ? 1 : 0;
  }
  return 0;
}

i32 safeaftermovescan(const Position* pos, i32 side, const Move* move) {
  return 1 - lineattacked(pos, side, kingsquare(pos, side), square(move->fromFile, move->fromRank));
}

i32 checkaftermove(const Position* pos, i32 side, const Move* move) {
  const i32 target = kingsquare(pos, -side);
  const i32 to = square(move->toFile, move->toRank);
  if (side * pos->slot[to] == knight && knightgap(target, to)) return 1;
  if (lineattacked(pos, -side, target, to)) return 1;
  return lineattacked(pos, -side, target, square(move->fromFile, move->fromRank));
}

}  // namespace talvik
