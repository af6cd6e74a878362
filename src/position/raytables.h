// What every square reaches along its rays and by a knight's jump, as
// tables for the scans of the attack test, the exchange, the threats, the
// one-line tests and the evaluation: no edge test per step.
#pragma once

#include <array>
#include <cstdint>

#include "position/geometry.h"
#include "position/position.h"

namespace talvik {

constexpr i32 rayCount = 8;
constexpr i32 firstRankFileRay = 4;
constexpr i32 noRay = -1;

// Each ray's direction as a (file, rank) step: the diagonals up-right,
// up-left, down-right, down-left, then the rank and file rays right, left,
// up, down. This is the attack test's order and the exchange's; whoever
// walks the rays in another order lists them by name.
inline constexpr Step rayDirection[rayCount] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1},
                                                {1, 0}, {-1, 0}, {0, 1},  {0, -1}};
constexpr i32 upRightRay = 0;
constexpr i32 upLeftRay = 1;
constexpr i32 downRightRay = 2;
constexpr i32 downLeftRay = 3;
constexpr i32 rightRay = 4;
constexpr i32 leftRay = 5;
constexpr i32 upRay = 6;
constexpr i32 downRay = 7;

// Whether the ray steps by (file, rank).
constexpr bool raystepsby(i32 ray, i32 file, i32 rank) {
  return rayDirection[ray].file == file && rayDirection[ray].rank == rank;
}
static_assert(raystepsby(upRightRay, 1, 1) && raystepsby(upLeftRay, -1, 1) &&
              raystepsby(downRightRay, 1, -1) && raystepsby(downLeftRay, -1, -1) &&
              raystepsby(rightRay, 1, 0) && raystepsby(leftRay, -1, 0) &&
              raystepsby(upRay, 0, 1) && raystepsby(downRay, 0, -1));

constexpr bool diagonalray(i32 ray) { return ray < firstRankFileRay; }

struct SquareReach {
  // rayLength[square][ray]: the number of squares the ray crosses before
  // the edge.
  std::array<std::array<std::int8_t, rayCount>, 64> rayLength{};
  // rayDelta[ray]: the board-index step of the ray.
  std::array<i32, rayCount> rayDelta{};
  // oppositeRay[ray]: the ray in the opposite direction.
  std::array<std::int8_t, rayCount> oppositeRay{};
  // rayTowards[from][to]: the ray from `from` that crosses `to`, or noRay.
  std::array<std::array<std::int8_t, 64>, 64> rayTowards{};
  // knightSquares[square]: the knight squares on the board, in
  // knightSteps order, and their number.
  std::array<std::array<std::int8_t, 8>, 64> knightSquares{};
  std::array<std::int8_t, 64> knightCount{};
  // rayBits[square][ray]: the squares the ray crosses, one bit per board
  // index.
  std::array<std::array<std::uint64_t, rayCount>, 64> rayBits{};
};

constexpr SquareReach buildsquarereach() {
  SquareReach t{};
  for (auto& row : t.rayTowards) row.fill(noRay);
  for (i32 ray = 0; ray < rayCount; ++ray) {
    t.rayDelta[ray] = square(rayDirection[ray].file, rayDirection[ray].rank);
    for (i32 other = 0; other < rayCount; ++other)
      if (raystepsby(other, -rayDirection[ray].file, -rayDirection[ray].rank))
        t.oppositeRay[ray] = static_cast<std::int8_t>(other);
  }
  for (i32 file = 0; file < 8; ++file)
    for (i32 rank = 0; rank < 8; ++rank) {
      const i32 from = square(file, rank);
      for (i32 ray = 0; ray < rayCount; ++ray) {
        i32 n = 0;
        for (i32 f = file + rayDirection[ray].file, r = rank + rayDirection[ray].rank;
             onboard(f, r); f += rayDirection[ray].file, r += rayDirection[ray].rank) {
          t.rayTowards[from][square(f, r)] = static_cast<std::int8_t>(ray);
          t.rayBits[from][ray] |= std::uint64_t{1} << square(f, r);
          ++n;
        }
        t.rayLength[from][ray] = static_cast<std::int8_t>(n);
      }
      i32 k = 0;
      for (const Step& jump : knightSteps) {
        const i32 f = file + jump.file;
        const i32 r = rank + jump.rank;
        if (onboard(f, r)) t.knightSquares[from][k++] = static_cast<std::int8_t>(square(f, r));
      }
      t.knightCount[from] = static_cast<std::int8_t>(k);
    }
  return t;
}

inline constexpr SquareReach squareReach = buildsquarereach();

constexpr i32 oppositeray(i32 ray) { return squareReach.oppositeRay[ray]; }
static_assert(oppositeray(upRightRay) == downLeftRay && oppositeray(upLeftRay) == downRightRay &&
              oppositeray(rightRay) == leftRay && oppositeray(upRay) == downRay);

// Whether the ray runs towards higher board indices: its nearest square is
// then the lowest set bit of a set of its squares, otherwise the highest.
constexpr bool rayrises(i32 ray) { return squareReach.rayDelta[ray] > 0; }

// The nearest of the occupied squares on the ray from `from`, or -1.
inline i32 nearestonray(std::uint64_t occupied, i32 from, i32 ray) {
  const std::uint64_t hits = squareReach.rayBits[from][ray] & occupied;
  if (hits == 0) return -1;
  return rayrises(ray) ? __builtin_ctzll(hits) : 63 - __builtin_clzll(hits);
}

// The attack test's scan of one ray from `from`: whether the first piece
// along it is an opponent piece of side that attacks along it (a slider of
// the ray's kind, or next to `from` a king or a pawn capturing towards it).
// Pieces are seen by side, so the opponent's are negative. The first piece
// is the nearest occupied square of the piece bitboards.
inline bool rayattacks(const Position* pos, i32 side, i32 from, i32 ray) {
  const i32 at = nearestonray(pos->pieceBits[0][0] | pos->pieceBits[1][0], from, ray);
  if (at < 0) return false;
  const bool diagonal = ray < firstRankFileRay;
  const i32 seen = side * pos->slot[at];
  if (seen == (diagonal ? -bishop : -rook) || seen == -queen) return true;
  if (at != from + squareReach.rayDelta[ray]) return false;
  // Opponent pawns capture towards the mover's side of the board.
  return seen == -king || (diagonal && seen == -pawn && rayDirection[ray].rank == side);
}

// The same scan walked on the board square by square: the slow way of the
// debug checks and the reference tests.
inline bool rayattacksbywalk(const Position* pos, i32 side, i32 from, i32 ray) {
  const i32 delta = squareReach.rayDelta[ray];
  const bool diagonal = ray < firstRankFileRay;
  const i32 slider = diagonal ? -bishop : -rook;
  i32 at = from;
  for (i32 d = 1; d <= squareReach.rayLength[from][ray]; ++d) {
    at += delta;
    const i32 seen = side * pos->slot[at];
    if (seen == 0) continue;
    if (seen == slider || seen == -queen) return true;
    if (d > 1) return false;
    return seen == -king || (diagonal && seen == -pawn && rayDirection[ray].rank == side);
  }
  return false;
}

}  // namespace talvik
