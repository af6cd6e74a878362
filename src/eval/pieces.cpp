// Second pass for knights, bishops, rooks and queens: safe moves and their
// mobility, the defence bonus, and the threat step of an attacked piece.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "eval/frame.h"
#include "position/bitboard.h"

namespace talvik {

namespace {

// Mobility by the number of safe moves found before this one.
constexpr i32 knightMobility[8] = {170, 60, 40, 20, 20, 15, 5, 5};
constexpr i32 bishopMobility[13] = {170, 50, 30, 10, 10, 4, 4, 4, 4, 2, 2, 2, 2};
constexpr i32 rookMobility[14] = {200, 90, 30, 20, 10, 10, 4, 4, 4, 4, 2, 2, 2, 2};
constexpr i32 queenMobility[7] = {90, 25, 10, 5, 1, 1, 1};  // restarts for each line

// The score of the first n safe moves, [n]: each table's running sums.
template <std::size_t N>
struct MobilitySums {
  i32 upTo[N + 1];
};
template <std::size_t N>
constexpr MobilitySums<N> runningsums(const i32 (&mobility)[N]) {
  MobilitySums<N> sums{};
  for (std::size_t n = 0; n < N; ++n) sums.upTo[n + 1] = sums.upTo[n] + mobility[n];
  return sums;
}
constexpr auto knightMobilitySums = runningsums(knightMobility);
constexpr auto bishopMobilitySums = runningsums(bishopMobility);
constexpr auto rookMobilitySums = runningsums(rookMobility);
constexpr auto queenMobilitySums = runningsums(queenMobility);

// defenceBonusTable[type - 1], pawn .. queen, scaled by the cheapest defender.
constexpr i32 defenceBonusTable[5] = {50, 80, 80, 50, 25};
constexpr i32 defenceScale = 1000;

// Lines through a slider, each named by one of its two rays: its moves are
// counted along that ray, then along its opposite.
constexpr i32 diagonalLine[2] = {upRightRay, downRightRay};
constexpr i32 straightLine[2] = {upRay, rightRay};

struct Mover {
  EvalFrame* f;
  i32 sq;
  i32 side;
  i32 si;
  i32 value;
  i32 attackClass;  // the class of its attacks (frame.h)
};

// A move to t (empty or an enemy) is safe when it wins at least its own
// value, or when the square is held and whatever recaptures is worth the
// net loss. An enemy line-piece behind a slider (worth xrayValue) x-rays
// through it onto the squares it leaves.
bool safemove(const Mover& p, i32 t, i32 xrayValue) {
  const i32 x = p.side * (*p.f->pos)[t];
  const i32 capture = x < 0 ? pieceValue[-x] : 0;
  const i32 net = p.value - capture;
  const i32 xray = xrayValue != none ? 1 : 0;
  if (xrayValue < net || !leads(p.f, t, p.si, 1 + xray)) return net <= 0;
  return net <= cheapestattacker(p.f, t, 1 - p.si);
}

// The score of the safe moves after the `moves` found before them: the
// table's entries from that index on.
i32 mobilityscore(const i32* mobility, i32 moves, i32 found) {
  i32 score = 0;
  for (i32 k = 0; k < found; ++k) score += mobility[moves + k];
  return score;
}

// The number of squares in a set, in plain 64-bit arithmetic: the builds
// are for every x86-64 machine, where the compiler's count is a library call.
constexpr i32 squarecount(std::uint64_t b) {
  b -= (b >> 1) & 0x5555555555555555u;
  b = (b & 0x3333333333333333u) + ((b >> 2) & 0x3333333333333333u);
  b = (b + (b >> 4)) & 0x0f0f0f0f0f0f0f0fu;
  return static_cast<i32>((b * 0x0101010101010101u) >> 56);
}
static_assert(squarecount(0) == 0 && squarecount(~std::uint64_t{0}) == 64 &&
              squarecount(0x8000000000000101u) == 3);

// How many of the empty squares are safe for the piece: held by its side
// more than the x-ray takes away, and not attacked by anything cheaper
// than the piece. (safemove on an empty square, where nothing is won.)
i32 safeempties(const Mover& p, std::uint64_t empties, i32 xray) {
  const AttackMaps& maps = p.f->maps;
  return squarecount(empties & maps.lead[p.si][1 + xray] & ~maps.cheaper[1 - p.si][p.attackClass]);
}

MobilityCount knightmoves(const Mover& p, i32 moves) {
  const std::uint64_t jumps = stepAttacks.knight[p.sq];
  i32 found = safeempties(p, jumps & ~p.f->occupied, 0);
  for (std::uint64_t hit = jumps & p.f->listed[1 - p.si][0]; hit != 0; hit &= hit - 1)
    found += safemove(p, __builtin_ctzll(hit), none);
  return {found, knightMobilitySums.upTo[moves + found] - knightMobilitySums.upTo[moves]};
}

// Safe moves along the ray, scored from mobility[moves] on: the empty
// squares up to the first piece, and that piece when it is an enemy.
MobilityCount raymoves(const Mover& p, i32 ray, const i32* mobility, i32 moves) {
  const i32 xrayValue = framelineattacker(p.f, p.sq, oppositeray(ray), p.side);
  const i32 first = framenextpiece(p.f, p.sq, ray);
  std::uint64_t empties = squareReach.rayBits[p.sq][ray];
  if (first >= 0) empties &= ~squareReach.rayBits[first][ray] & ~(std::uint64_t{1} << first);
  // An x-ray cheaper than the piece makes every empty square unsafe.
  i32 found = xrayValue < p.value ? 0 : safeempties(p, empties, xrayValue != none ? 1 : 0);
  if (first >= 0 && p.side * (*p.f->pos)[first] < 0 && safemove(p, first, xrayValue)) ++found;
  return {found, mobilityscore(mobility, moves, found)};
}

// ---- the slow way: every square read from the board ----

MobilityCount knightmovesbywalk(const Mover& p, i32 moves) {
  const i32 file = p.sq / 8;
  const i32 rank = p.sq % 8;
  MobilityCount count{0, 0};
  for (const Step& step : knightSteps) {
    if (!onboard(file + step.file, rank + step.rank)) continue;
    const i32 t = square(file + step.file, rank + step.rank);
    if (p.side * (*p.f->pos)[t] >= 1 || !safemove(p, t, none)) continue;
    count.score += knightMobility[moves + count.moves];
    ++count.moves;
  }
  return count;
}

MobilityCount raymovesbywalk(const Mover& p, i32 ray, const i32* mobility, i32 moves) {
  const i32 xrayValue = framelineattacker(p.f, p.sq, oppositeray(ray), p.side);
  const i32 delta = squareReach.rayDelta[ray];
  MobilityCount count{0, 0};
  for (i32 left = squareReach.rayLength[p.sq][ray], t = p.sq + delta; left > 0;
       --left, t += delta) {
    const i32 code = (*p.f->pos)[t];
    if (p.side * code < 1 && safemove(p, t, xrayValue)) {
      count.score += mobility[moves + count.moves];
      ++count.moves;
    }
    if (code != 0) break;
  }
  return count;
}

// The moves of a bishop, rook or queen, counted line by line in the
// program's order (each line along one ray, then its opposite): the
// bishop's and the rook's index runs on over their lines, the queen's
// restarts for each of its four.
template <typename RayMoves>
MobilityCount slidermovesby(const Mover& p, i32 type, RayMoves raymovesof) {
  MobilityCount total{0, 0};
  auto line = [&](i32 ray, const i32* mobility, i32* moves) {
    for (const i32 r : {ray, oppositeray(ray)}) {
      const MobilityCount count = raymovesof(p, r, mobility, *moves);
      *moves += count.moves;
      total.score += count.score;
    }
  };
  if (type == bishop) {
    for (const i32 ray : diagonalLine) line(ray, bishopMobility, &total.moves);
  } else if (type == rook) {
    for (const i32 ray : straightLine) line(ray, rookMobility, &total.moves);
  } else {
    for (const i32 ray : {diagonalLine[0], diagonalLine[1], straightLine[0], straightLine[1]}) {
      i32 lineMoves = 0;
      line(ray, queenMobility, &lineMoves);
      total.moves += lineMoves;
    }
  }
  return total;
}

// The squares of the line through sq along the ray and its opposite.
std::uint64_t linesquares(i32 sq, i32 ray) {
  return squareReach.rayBits[sq][ray] | squareReach.rayBits[sq][oppositeray(ray)];
}

// The squares of the diagonals through each square, [square].
struct DiagonalLines {
  std::uint64_t of[64];
};
constexpr DiagonalLines diagonalLines = [] {
  DiagonalLines lines{};
  for (i32 sq = 0; sq < 64; ++sq)
    for (i32 ray = 0; ray < rayCount; ++ray)
      if (diagonalray(ray)) lines.of[sq] |= squareReach.rayBits[sq][ray];
  return lines;
}();

// The same from the piece's attack set at once while no enemy line-piece
// stands first on any of its rays (then nothing x-rays through it, and the
// order of the squares plays no part); ray by ray otherwise.
template <i32 type>
MobilityCount slidermoves(const Mover& p) {
  const std::uint64_t occupied = p.f->occupied;
  const std::uint64_t attacked = p.f->sliderAttacks[p.sq];
  const std::uint64_t diagonal = type == bishop ? attacked
                                 : type == rook ? 0
                                                : attacked & diagonalLines.of[p.sq];
  const std::uint64_t straight = attacked ^ diagonal;
  assert(diagonal == (type != rook ? bishopattacks(p.sq, occupied) : 0));
  assert(straight == (type != bishop ? rookattacks(p.sq, occupied) : 0));
  const std::uint64_t(&enemy)[7] = p.f->listed[1 - p.si];
  if ((diagonal & (enemy[bishop] | enemy[queen])) != 0 ||
      (straight & (enemy[rook] | enemy[queen])) != 0)
    return slidermovesby(p, type, raymoves);
  const std::uint64_t captures = (diagonal | straight) & enemy[0];
  auto found = [&](std::uint64_t squares) {
    i32 n = safeempties(p, squares & ~occupied, 0);
    for (std::uint64_t hit = squares & captures; hit != 0; hit &= hit - 1)
      n += safemove(p, __builtin_ctzll(hit), none);
    return n;
  };
  if constexpr (type == bishop) {
    const i32 n = found(diagonal);
    return {n, bishopMobilitySums.upTo[n]};
  } else if constexpr (type == rook) {
    const i32 n = found(straight);
    return {n, rookMobilitySums.upTo[n]};
  } else {
    MobilityCount total{0, 0};
    for (const i32 ray : {diagonalLine[0], diagonalLine[1], straightLine[0], straightLine[1]}) {
      const i32 n = found((diagonal | straight) & linesquares(p.sq, ray));
      total.moves += n;
      total.score += queenMobilitySums.upTo[n];
    }
    return total;
  }
}

}  // namespace

MobilityCount mobilityof(EvalFrame* f, i32 sq, i32 side, i32 type) {
  const Mover p{f, sq, side, sideindex(side), pieceValue[type], attackClassOf[type]};
  switch (type) {
    case knight:
      return knightmoves(p, 0);
    case bishop:
      return slidermoves<bishop>(p);
    case rook:
      return slidermoves<rook>(p);
    default:
      return slidermoves<queen>(p);
  }
}

MobilityCount mobilityofbywalk(EvalFrame* f, i32 sq, i32 side, i32 type) {
  const Mover p{f, sq, side, sideindex(side), pieceValue[type], attackClassOf[type]};
  return type == knight ? knightmovesbywalk(p, 0) : slidermovesby(p, type, raymovesbywalk);
}

// The defence bonus by the class of the cheapest defender, as the division
// gives it: [type - 1][class].
struct DefenceBonuses {
  i32 value[5][attackClassCount];
};
constexpr DefenceBonuses defenceBonuses = [] {
  DefenceBonuses d{};
  for (i32 t = 0; t < 5; ++t)
    for (i32 c = 0; c < attackClassCount; ++c)
      d.value[t][c] = defenceBonusTable[t] * defenceScale / classValue[c];
  return d;
}();

void defencebonus(EvalFrame* f, i32 sq, i32 si, i32 type) {
  if (!insquares(f->maps.attacked[si], sq)) return;
  for (i32 c = 0; c < attackClassCount; ++c) {
    if (insquares(f->maps.byClass[si][c], sq)) {
      addpiecescore(f, sq, si, termDefence, defenceBonuses.value[type - 1][c]);
      return;
    }
  }
}

namespace {

template <i32 type>
void piecepass(EvalFrame* f, i32 sq, i32 side) {
  const i32 si = sideindex(side);
  const Mover p{f, sq, side, si, pieceValue[type], attackClassOf[type]};
  MobilityCount mobility;
  if constexpr (type == knight) {
    mobility = knightmoves(p, 0);
  } else {
    mobility = slidermoves<type>(p);
  }
  assert(mobility == mobilityofbywalk(f, sq, side, type));
  if (mobility.moves != 0) addpiecescore(f, sq, si, termMobility, mobility.score);
  defencebonus(f, sq, si, type);
  if (insquares(f->maps.attacked[1 - si], sq))
    pendstep(f, sq, side, pieceValue[type], mobility.moves, false);
  evalState.positionalScore[si] += f->pieceScore[sq];
}

template <i32 type>
void piecespass(EvalFrame* f, i32 side) {
  for (std::uint64_t pieces = f->listed[sideindex(side)][type]; pieces != 0; pieces &= pieces - 1)
    piecepass<type>(f, __builtin_ctzll(pieces), side);
}

}  // namespace

void piecesecondpass(EvalFrame* f, i32 sq, i32 side, i32 type) {
  switch (type) {
    case knight:
      piecepass<knight>(f, sq, side);
      break;
    case bishop:
      piecepass<bishop>(f, sq, side);
      break;
    case rook:
      piecepass<rook>(f, sq, side);
      break;
    default:
      piecepass<queen>(f, sq, side);
      break;
  }
}

void piecessecondpass(EvalFrame* f, i32 side) {
  piecespass<knight>(f, side);
  piecespass<bishop>(f, side);
  piecespass<rook>(f, side);
  piecespass<queen>(f, side);
}

}  // namespace talvik
