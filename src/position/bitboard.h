// Attack sets as bitboards (bit i for board index i): the knight's, the
// king's and the pawns' from fixed tables, the sliders' by a magic multiply
// into tables filled once at start-up. Plain 64-bit arithmetic, the same on
// every machine the program builds for.
#pragma once

#include <cstdint>

#include "position/position.h"
#include "position/raytables.h"

namespace talvik {

using Bits = std::uint64_t;

constexpr Bits squarebit(i32 sq) { return Bits{1} << sq; }

// The lowest set square of a non-empty set, and the set without it.
inline i32 lowestsquare(Bits b) { return __builtin_ctzll(b); }
inline i32 highestsquare(Bits b) { return 63 - __builtin_clzll(b); }
inline Bits withoutlowest(Bits b) { return b & (b - 1); }

inline Bits occupiedbits(const Position* pos) {
  return pos->pieceBits[0][0] | pos->pieceBits[1][0];
}
inline Bits sidebits(const Position* pos, i32 side) { return pos->pieceBits[sideindex(side)][0]; }
inline Bits piecebits(const Position* pos, i32 side, i32 type) {
  return pos->pieceBits[sideindex(side)][type];
}

struct StepAttacks {
  // knight[sq], king[sq]: the squares a knight or a king on sq attacks.
  Bits knight[64];
  Bits king[64];
  // pawn[side index][sq]: the squares a pawn of that side on sq captures on.
  Bits pawn[2][64];
};

constexpr StepAttacks buildstepattacks() {
  StepAttacks t{};
  for (i32 sq = 0; sq < 64; ++sq) {
    for (i32 k = 0; k < squareReach.knightCount[sq]; ++k)
      t.knight[sq] |= squarebit(squareReach.knightSquares[sq][k]);
    const i32 file = sq / 8;
    const i32 rank = sq % 8;
    for (const Step& step : kingSteps)
      if (onboard(file + step.file, rank + step.rank))
        t.king[sq] |= squarebit(square(file + step.file, rank + step.rank));
    for (i32 si = 0; si < 2; ++si) {
      const i32 ahead = rank + (si == 1 ? 1 : -1);
      for (i32 df : {-1, 1})
        if (onboard(file + df, ahead)) t.pawn[si][sq] |= squarebit(square(file + df, ahead));
    }
  }
  return t;
}

inline constexpr StepAttacks stepAttacks = buildstepattacks();

// One square's entry of a slider's magic lookup: the squares whose pieces
// can block (the rays less their last square), the multiplier, where the
// square's attack sets begin in the shared table and the shift that leaves
// the index.
struct MagicSquare {
  Bits mask;
  Bits magic;
  u32 offset;
  u32 shift;
};

struct MagicSquares {
  MagicSquare rook[64];
  MagicSquare bishop[64];
  u32 size;  // attack sets of all squares, rooks' first
};

// The rays of sq less each ray's last square.
constexpr Bits blockersquares(i32 sq, bool diagonal) {
  Bits b = 0;
  for (i32 ray = 0; ray < rayCount; ++ray) {
    if (diagonalray(ray) != diagonal) continue;
    const i32 length = squareReach.rayLength[sq][ray];
    for (i32 d = 1; d < length; ++d) b |= squarebit(sq + d * squareReach.rayDelta[ray]);
  }
  return b;
}

// The attack sets of every square of both sliders, filled at start-up.
constexpr u32 sliderTableSize = 102400 + 5248;
extern Bits sliderAttackTable[sliderTableSize];
extern const MagicSquares magicSquares;

inline Bits rookattacks(i32 sq, Bits occupied) {
  const MagicSquare& m = magicSquares.rook[sq];
  return sliderAttackTable[m.offset + (((occupied & m.mask) * m.magic) >> m.shift)];
}
inline Bits bishopattacks(i32 sq, Bits occupied) {
  const MagicSquare& m = magicSquares.bishop[sq];
  return sliderAttackTable[m.offset + (((occupied & m.mask) * m.magic) >> m.shift)];
}

// The slow way of both, for the table's fill and the debug checks: each ray
// walked to its first occupied square.
constexpr Bits sliderattacksbyrays(i32 sq, Bits occupied, bool diagonal) {
  Bits b = 0;
  for (i32 ray = 0; ray < rayCount; ++ray) {
    if (diagonalray(ray) != diagonal) continue;
    for (i32 d = 1, t = sq + squareReach.rayDelta[ray]; d <= squareReach.rayLength[sq][ray];
         ++d, t += squareReach.rayDelta[ray]) {
      b |= squarebit(t);
      if (occupied & squarebit(t)) break;
    }
  }
  return b;
}

// The squares of the ray from sq up to and including its first occupied
// square (all of the ray when none is).
inline Bits rayreach(i32 sq, i32 ray, Bits occupied) {
  const Bits rayBits = squareReach.rayBits[sq][ray];
  const i32 first = nearestonray(occupied, sq, ray);
  return first < 0 ? rayBits : rayBits & ~squareReach.rayBits[first][ray];
}

// The pieces of -side that attack sq on the board with the occupied squares
// given: the attack test, also with squares lifted off the board or put on
// it (a king's own, for its steps; a move's, for the legal filter). An
// opponent pawn captures onto sq from where side's pawn on sq would.
inline Bits attackerswith(const Position* pos, i32 side, i32 sq, Bits occupied) {
  const i32 si = sideindex(side);
  const auto& theirs = pos->pieceBits[1 - si];
  return (stepAttacks.knight[sq] & theirs[knight]) | (stepAttacks.pawn[si][sq] & theirs[pawn]) |
         (stepAttacks.king[sq] & theirs[king]) |
         (bishopattacks(sq, occupied) & (theirs[bishop] | theirs[queen])) |
         (rookattacks(sq, occupied) & (theirs[rook] | theirs[queen]));
}

// Whether any does: the same sets, the cheap ones first, the test ending at
// the first that meets an attacker.
inline bool attackedwith(const Position* pos, i32 side, i32 sq, Bits occupied) {
  const i32 si = sideindex(side);
  const auto& theirs = pos->pieceBits[1 - si];
  return (stepAttacks.knight[sq] & theirs[knight]) != 0 ||
         (stepAttacks.pawn[si][sq] & theirs[pawn]) != 0 ||
         (stepAttacks.king[sq] & theirs[king]) != 0 ||
         (bishopattacks(sq, occupied) & (theirs[bishop] | theirs[queen])) != 0 ||
         (rookattacks(sq, occupied) & (theirs[rook] | theirs[queen])) != 0;
}

}  // namespace talvik
