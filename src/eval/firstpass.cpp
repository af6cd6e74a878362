// First pass of the full evaluation: each piece's placement and what it
// touches, forks, pins, skewers and batteries, and the maps the second pass
// reads (the attack counts, the attacks by class that give the cheapest
// attacker, the pinned pieces), each piece's attacks entered as one set.
#include <cassert>
#include <initializer_list>

#include "eval/frame.h"
#include "position/bitboard.h"

namespace talvik {

namespace {

// The placement tables as they are read on a board diagram:
// [type - 1][row][file], row 0 rank 8 down to row 7 rank 1, files a..h.
// Black reads White's table mirrored by rank, except for the queen.
constexpr i32 whitePlacement[6][8][8] = {
    {// pawn (the -1 rows are never read)
     {-1, -1, -1, -1, -1, -1, -1, -1},
     {0, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 20, 40, 40, 20, 0, 0},
     {0, 0, 60, 200, 200, 60, 0, 0},
     {0, 0, 40, 200, 200, 40, 0, 0},
     {0, 0, 20, 20, 20, 20, 0, 0},
     {0, 0, 0, 0, 0, 0, 0, 0},
     {-1, -1, -1, -1, -1, -1, -1, -1}},
    {// knight
     {0, 0, 0, 0, 0, 0, 0, 0},
     {0, 10, 10, 10, 10, 10, 10, 0},
     {0, 10, 80, 40, 40, 80, 10, 0},
     {0, 10, 40, 100, 100, 40, 10, 0},
     {0, 10, 40, 100, 100, 40, 10, 0},
     {0, 10, 80, 40, 40, 80, 10, 0},
     {0, 10, 10, 10, 10, 10, 10, 0},
     {0, 0, 0, 0, 0, 0, 0, 0}},
    {// bishop
     {0, 0, 0, 0, 0, 0, 0, 0},
     {5, 10, 5, 0, 0, 5, 10, 5},
     {0, 10, 20, 10, 10, 20, 10, 0},
     {0, 0, 20, 55, 55, 20, 0, 0},
     {0, 0, 20, 90, 90, 20, 0, 0},
     {0, 25, 80, 40, 40, 80, 25, 0},
     {5, 100, 50, 0, 0, 50, 100, 5},
     {20, 10, 0, 0, 0, 0, 10, 20}},
    {// rook
     {80, 80, 80, 80, 80, 80, 80, 80},
     {100, 100, 100, 100, 100, 100, 100, 100},
     {0, 0, 0, 10, 10, 0, 0, 0},
     {0, 0, 0, 20, 20, 0, 0, 0},
     {0, 0, 0, 30, 30, 0, 0, 0},
     {0, 0, 0, 40, 40, 0, 0, 0},
     {0, 0, 0, 50, 50, 0, 0, 0},
     {10, 20, 40, 60, 60, 40, 20, 10}},
    {// queen
     {0, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 0, 0, 0, 0},
     {5, 10, 10, 10, 10, 10, 10, 5},
     {10, 15, 20, 20, 20, 20, 15, 10},
     {0, 0, 0, 10, 0, 10, 0, 0}},
    {// king
     {0, 1, 2, 3, 3, 2, 1, 0},
     {11, 22, 23, 29, 29, 23, 22, 11},
     {10, 19, 20, 25, 25, 20, 19, 10},
     {9, 16, 17, 21, 21, 17, 16, 9},
     {7, 12, 13, 16, 16, 13, 12, 7},
     {4, 7, 8, 10, 10, 8, 7, 4},
     {1, 2, 3, 4, 4, 3, 2, 1},
     {0, 1, 2, 3, 3, 2, 1, 0}},
};

// Black's queen has a table of its own: [row][file] as above. Its home rank
// differs from White's mirrored one on c8 and e8.
constexpr i32 blackQueenPlacement[8][8] = {
    {0, 0, 10, 10, 10, 10, 0, 0}, {10, 15, 20, 20, 20, 20, 15, 10}, {5, 10, 10, 10, 10, 10, 10, 5},
    {0, 0, 0, 0, 0, 0, 0, 0},     {0, 0, 0, 0, 0, 0, 0, 0},         {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0},     {0, 0, 0, 0, 0, 0, 0, 0},
};

struct PlacementTable {
  i32 value[6][2][64];
};

// placementTable.value[type - 1][side index][board index]
constexpr PlacementTable buildplacement() {
  PlacementTable table{};
  for (i32 type = 0; type < 6; ++type) {
    for (i32 file = 0; file < 8; ++file) {
      for (i32 rank = 0; rank < 8; ++rank) {
        const i32 sq = square(file, rank);
        table.value[type][1][sq] = whitePlacement[type][7 - rank][file];
        table.value[type][0][sq] = type == queen - 1 ? blackQueenPlacement[7 - rank][file]
                                                     : whitePlacement[type][rank][file];
      }
    }
  }
  return table;
}

constexpr PlacementTable placementTable = buildplacement();
static_assert(placementTable.value[queen - 1][1][square(3, 0)] == 10);
static_assert(placementTable.value[queen - 1][0][square(4, 7)] == 10);
static_assert(placementTable.value[king - 1][0][square(4, 7)] == 3);

// attackBonusTable[type - 1][row][x + 6]: row 1 when the toucher's side is
// to move; x is the touched piece's code seen from the toucher's side (-6
// enemy king .. -1 enemy pawn, 1 own pawn .. 6 own king). The -1 entries are
// never read.
constexpr i32 attackBonusTable[6][2][13] = {
    {{25, 50, 40, 30, 35, 0, -1, 5, 15, 15, 8, 5, 0},
     {25, 50, 40, 30, 35, 0, -1, 5, 15, 15, 8, 5, 0}},
    {{25, 40, 35, 10, 0, 5, -1, 3, 8, 8, 5, 3, 0}, {25, 40, 35, 10, 0, 5, -1, 3, 8, 8, 5, 3, 0}},
    {{25, 40, 35, 0, 10, 5, -1, 3, 8, 8, 5, 3, 0}, {25, 40, 35, 0, 10, 5, -1, 3, 8, 8, 5, 3, 0}},
    {{25, 35, 0, 8, 3, 0, -1, 2, 6, 6, 4, 2, 0}, {25, 35, 0, 8, 3, 0, -1, 2, 6, 6, 4, 2, 0}},
    {{25, 0, 1, 1, 5, 1, -1, 2, 4, 4, 3, 2, 0}, {25, 0, 1, 1, 5, 1, -1, 2, 4, 4, 3, 2, 0}},
    {{-1, 0, 0, 0, 1, 1, -1, 1, 2, 2, 1, 1, -1}, {-1, 0, 0, 0, 1, 1, -1, 1, 2, 2, 1, 1, -1}},
};

// The rows of the sliders give no negative bonus for a piece.
constexpr bool sliderbonusesnonnegative() {
  for (i32 type = bishop; type <= queen; ++type)
    for (const auto& row : attackBonusTable[type - 1])
      for (i32 x = 0; x < 13; ++x)
        if (x != 6 && row[x] < 0) return false;
  return true;
}
static_assert(sliderbonusesnonnegative());

constexpr i32 forkDivisor = 8;  // also the skewer's
constexpr i32 pinDivisor = 8;
constexpr i32 diagonalBatteryBonus = 30;
constexpr i32 lineBatteryBonus = 60;
constexpr i32 pinThreshold = 3000;
constexpr i32 loneKingFactor = 16;

// The order a slider walks its rays in: the diagonals up-right, down-right,
// down-left, up-left, then up, right, down, left; a bishop walks the first
// four, a rook the last four, a queen all eight.
constexpr i32 sliderWalkOrder[rayCount] = {upRightRay, downRightRay, downLeftRay, upLeftRay,
                                           upRay,      rightRay,     downRay,     leftRay};
constexpr i32 firstStraightWalk = 4;

// What one piece's first pass credits it, term by term: added to the frame
// once at its end.
struct Account {
  i32 placement;
  i32 touch;
  i32 fork;
  i32 pin;
  i32 skewer;
  i32 battery;
};

// The piece whose first-pass rule is running.
struct Toucher {
  EvalFrame* f;
  SquareMaps* walked;  // the walk's square-by-square maps, null on the fast way
  Account* account;
  i32 sq;
  i32 side;
  i32 si;
  i32 type;
  i32 value;
  const i32* bonus;  // its attack bonus row, at the touched piece's code x + 6 (see below)
};

// The two largest enemy values a piece touches directly, both starting at
// the piece's own value.
struct TwoLargest {
  i32 largest;
  i32 second;

  void push(i32 w) {
    if (w > largest) {
      second = largest;
      largest = w;
    } else if (w > second) {
      second = w;
    }
  }
};

// One more attack of the piece's side on each of the squares.
void addcount(SquareCounts* counts, std::uint64_t squares) {
  for (i32 k = 0; k < squareCountBits && squares != 0; ++k) {
    const std::uint64_t carry = counts->bit[k] & squares;
    counts->bit[k] ^= squares;
    squares = carry;
  }
  assert(squares == 0);
}

// The squares a piece attacks directly: counted, and entered in its class.
// Every rule of this pass adds up or keeps a smallest or largest, so the
// order the squares and pieces are met in plays no part.
void markdirect(const Toucher& p, std::uint64_t squares) {
  p.f->maps.byClass[p.si][attackClassOf[p.type]] |= squares;
  addcount(&p.f->maps.count[p.si], squares);
}

// The walk's way: one square attacked directly.
void markattack(const Toucher& p, i32 t) {
  p.walked->attackBalance[t] += p.side;
  i32& cheapest = p.walked->cheapestAttacker[t][p.si];
  if (p.value < cheapest) cheapest = p.value;
}

// The divisor is 1 << shift; a bonus read is never negative, so the shift
// divides it exactly as the division would.
void touch(const Toucher& p, i32 t, i32 shift) {
  const i32 code = (*p.f->pos)[t];
  if (code == 0) return;
  const i32 bonus = p.bonus[p.side * code];
  p.account->touch += bonus >= 0 ? bonus >> shift : bonus / (1 << shift);
}

// An own piece met on a ray: a battery partner is not counted; another own
// pawn first met on a ray towards its captures is backed up by the slider.
bool batterypartner(i32 type, bool diagonal, i32 divisor, i32 counted) {
  if (diagonal) return divisor == 1 && (type == bishop || type == queen);
  return counted == 0 && (type == rook || type == queen);
}

// A pin or skewer needs the first two pieces met to be enemies, the second
// worth more than the slider.
void pinorskewer(const Toucher& p, i32 front, i32 w) {
  const i32 frontValue = pieceValue[piecetype((*p.f->pos)[front])];
  if (frontValue < w) {
    p.account->pin += frontValue / pinDivisor;
    if (w - p.value >= pinThreshold) {
      if (p.walked != nullptr) {
        p.walked->pinnedFlag[front] = 1;
      } else {
        p.f->maps.pinned |= squarebit(front);
      }
    }
  } else {
    p.account->skewer += w / forkDivisor;
  }
}

// The touch bonuses of the pieces on the squares, each divided as touch
// divides it, added up.
i32 touchsum(const Toucher& p, std::uint64_t pieces) {
  i32 sum = 0;
  for (; pieces != 0; pieces &= pieces - 1)
    sum += p.bonus[p.side * (*p.f->pos)[__builtin_ctzll(pieces)]];
  return sum;
}

// The touches and the fork of a pawn whose captures hit pieces; its
// attacks are marked by the caller.
void pawntouches(const Toucher& p, std::uint64_t hit) {
  p.account->touch += touchsum(p, hit);
  i32 forkValue[2] = {0, 0};
  i32 forks = 0;
  for (std::uint64_t h = hit; h != 0; h &= h - 1) {
    const i32 x = p.side * (*p.f->pos)[__builtin_ctzll(h)];
    if (x < 0 && pieceValue[-x] > pawnValue) forkValue[forks++] = pieceValue[-x];
  }
  if (forks == 2) {
    const i32 smaller = forkValue[0] < forkValue[1] ? forkValue[0] : forkValue[1];
    p.account->fork += smaller / forkDivisor;
  }
}

void knightfirstpass(const Toucher& p) {
  const std::uint64_t attacked = stepAttacks.knight[p.sq];
  markdirect(p, attacked);
  const std::uint64_t hit = attacked & p.f->occupied;
  if (hit == 0) return;
  p.account->touch += touchsum(p, hit);
  TwoLargest enemy{p.value, p.value};
  for (std::uint64_t h = hit; h != 0; h &= h - 1) {
    const i32 x = p.side * (*p.f->pos)[__builtin_ctzll(h)];
    if (x < 0) enemy.push(pieceValue[-x]);
  }
  if (enemy.second > p.value) p.account->fork += enemy.second / forkDivisor;
}

// One ray on from its first piece t (the squares up to it already marked)
// until its second counted piece: the squares beyond a battery partner are
// counted while nothing is counted yet (collected in *beyond), and the
// divisor doubles after every piece met, battery partners included.
void walkray(const Toucher& p, i32 ray, i32 t, TwoLargest* enemy, std::uint64_t* beyond) {
  const bool diagonal = diagonalray(ray);
  // The slider backs up the capture of an own pawn it stands behind on a
  // diagonal towards the pawn's captures.
  const auto backsup = [&](i32 x, i32 at) {
    return x == pawn && diagonal && rayDirection[ray].rank == p.side &&
           squareReach.rayLength[at][ray] > 0;
  };
  // A first piece that is no battery partner is counted, and the walk ends
  // at the next piece (touched at half): the loop below, unrolled.
  const i32 first = p.side * (*p.f->pos)[t];
  if (first < 0 || !batterypartner(first, diagonal, 1, 0)) {
    p.account->touch += p.bonus[first];
    if (first < 0) {
      enemy->push(pieceValue[-first]);
    } else if (backsup(first, t)) {
      *beyond |= squarebit(t + squareReach.rayDelta[ray]);
    }
    const i32 next = nearestonray(p.f->occupied, t, ray);
    if (next < 0) return;
    const i32 second = p.side * (*p.f->pos)[next];
    p.account->touch += p.bonus[second] >> 1;
    if (first < 0 && second < 0 && pieceValue[-second] > p.value)
      pinorskewer(p, t, pieceValue[-second]);
    return;
  }
  i32 shift = 0;  // the divisor is 1 << shift
  i32 counted = 0;
  i32 front = -1;
  for (;;) {
    // Every square t is occupied, and no bonus of a slider's row for a
    // piece is negative: the shift divides it.
    const i32 x = p.side * (*p.f->pos)[t];
    p.account->touch += p.bonus[x] >> shift;
    if (x < 0) {
      const i32 w = pieceValue[-x];
      if (shift == 0) {
        enemy->push(w);
        front = t;
      } else if (shift == 1 && front >= 0 && w > p.value) {
        pinorskewer(p, front, w);
      }
      ++counted;
    } else if (batterypartner(x, diagonal, 1 << shift, counted)) {
      p.account->battery += diagonal ? diagonalBatteryBonus : lineBatteryBonus;
    } else {
      if (counted == 0 && backsup(x, t)) *beyond |= squarebit(t + squareReach.rayDelta[ray]);
      ++counted;
    }
    ++shift;
    if (counted == 2) return;
    const i32 next = nearestonray(p.f->occupied, t, ray);
    if (counted == 0) {
      std::uint64_t passed = squareReach.rayBits[t][ray];
      if (next >= 0) passed &= ~squareReach.rayBits[next][ray];
      *beyond |= passed;
    }
    if (next < 0) return;
    t = next;
  }
}

void sliderfirstpass(const Toucher& p) {
  TwoLargest enemy{p.value, p.value};
  const std::uint64_t occupied = p.f->occupied;
  const std::uint64_t attacked = (p.type != rook ? bishopattacks(p.sq, occupied) : 0) |
                                 (p.type != bishop ? rookattacks(p.sq, occupied) : 0);
  p.f->maps.byClass[p.si][attackClassOf[p.type]] |= attacked;
  p.f->sliderAttacks[p.sq] = attacked;
  // Each ray's squares beyond its first piece lie off the attack set and
  // off the other rays, so the piece adds at most one to any square.
  std::uint64_t beyond = 0;
  for (std::uint64_t first = attacked & occupied; first != 0; first &= first - 1) {
    const i32 t = __builtin_ctzll(first);
    walkray(p, squareReach.rayTowards[p.sq][t], t, &enemy, &beyond);
  }
  assert((attacked & beyond) == 0);
  addcount(&p.f->maps.count[p.si], attacked | beyond);
  if (enemy.second > p.value) p.account->fork += enemy.second / forkDivisor;
}

// A side reduced to its king: the count word of the lists as built, so a
// side stripped during a search keeps its old count.
void lonekingplacement(const Toucher& p) {
  if (p.f->lists->count(p.si) == 1) {
    const i32 plain = placementTable.value[king - 1][p.si][p.sq];
    const i32 lone = plain * materialState.gamePhase * loneKingFactor;
    p.account->placement += lone - plain;
  }
}

void kingfirstpass(const Toucher& p) {
  lonekingplacement(p);
  const std::uint64_t attacked = stepAttacks.king[p.sq];
  markdirect(p, attacked);
  const std::uint64_t hit = attacked & p.f->occupied;
  if (hit != 0) p.account->touch += touchsum(p, hit);
}

// ---- the slow way: every square of every step and ray read from the board ----

void pawnfirstpassbywalk(const Toucher& p) {
  const i32 file = p.sq / 8;
  const i32 rank = p.sq % 8 + p.side;
  if (rank < 0 || rank > 7) return;  // no pawn stands on its last rank
  i32 forkValue[2] = {0, 0};
  i32 forks = 0;
  for (i32 df : {1, -1}) {
    if (!onboard(file + df, rank)) continue;
    const i32 t = square(file + df, rank);
    markattack(p, t);
    touch(p, t, 0);
    const i32 x = p.side * (*p.f->pos)[t];
    if (x < 0 && pieceValue[-x] > pawnValue) forkValue[forks++] = pieceValue[-x];
  }
  if (forks == 2) {
    const i32 smaller = forkValue[0] < forkValue[1] ? forkValue[0] : forkValue[1];
    p.account->fork += smaller / forkDivisor;
  }
}

void knightfirstpassbywalk(const Toucher& p) {
  const i32 file = p.sq / 8;
  const i32 rank = p.sq % 8;
  TwoLargest enemy{p.value, p.value};
  for (const Step& step : knightSteps) {
    if (!onboard(file + step.file, rank + step.rank)) continue;
    const i32 t = square(file + step.file, rank + step.rank);
    markattack(p, t);
    touch(p, t, 0);
    const i32 x = p.side * (*p.f->pos)[t];
    if (x < 0) enemy.push(pieceValue[-x]);
  }
  if (enemy.second > p.value) p.account->fork += enemy.second / forkDivisor;
}

// Walks one ray until its second counted piece; the divisor doubles after
// every piece met, battery partners included.
void walkraybywalk(const Toucher& p, i32 ray, TwoLargest* enemy) {
  const bool diagonal = diagonalray(ray);
  const i32 delta = squareReach.rayDelta[ray];
  i32 divisor = 1;
  i32 shift = 0;  // divisor == 1 << shift
  i32 counted = 0;
  i32 front = -1;
  for (i32 left = squareReach.rayLength[p.sq][ray], t = p.sq + delta; left > 0 && counted < 2;
       --left, t += delta) {
    if (counted == 0) {
      p.walked->attackBalance[t] += p.side;
      if (divisor == 1) {
        i32& cheapest = p.walked->cheapestAttacker[t][p.si];
        if (p.value < cheapest) cheapest = p.value;
      }
    }
    const i32 code = (*p.f->pos)[t];
    if (code == 0) continue;
    touch(p, t, shift);
    const i32 x = p.side * code;
    if (x < 0) {
      const i32 w = pieceValue[-x];
      if (divisor == 1) {
        enemy->push(w);
        front = t;
      } else if (divisor == 2 && front >= 0 && w > p.value) {
        pinorskewer(p, front, w);
      }
      ++counted;
    } else if (batterypartner(x, diagonal, divisor, counted)) {
      p.account->battery += diagonal ? diagonalBatteryBonus : lineBatteryBonus;
    } else {
      // The slider backs up the capture of an own pawn it stands behind.
      const bool towardCaptures = diagonal && rayDirection[ray].rank == p.side;
      if (counted == 0 && x == pawn && towardCaptures && left > 1) {
        p.walked->attackBalance[t + delta] += p.side;
      }
      ++counted;
    }
    divisor *= 2;
    ++shift;
  }
}

void sliderfirstpassbywalk(const Toucher& p) {
  TwoLargest enemy{p.value, p.value};
  const i32 first = p.type == rook ? firstStraightWalk : 0;
  const i32 end = p.type == bishop ? firstStraightWalk : rayCount;
  for (i32 walk = first; walk < end; ++walk) walkraybywalk(p, sliderWalkOrder[walk], &enemy);
  if (enemy.second > p.value) p.account->fork += enemy.second / forkDivisor;
}

void kingfirstpassbywalk(const Toucher& p) {
  lonekingplacement(p);
  const i32 file = p.sq / 8;
  const i32 rank = p.sq % 8;
  for (const Step& step : kingSteps) {
    if (!onboard(file + step.file, rank + step.rank)) continue;
    const i32 t = square(file + step.file, rank + step.rank);
    markattack(p, t);
    touch(p, t, 0);
  }
}

void pawnfirstpass(const Toucher& p) {
  const std::uint64_t attacked = stepAttacks.pawn[p.si][p.sq];
  markdirect(p, attacked);
  const std::uint64_t hit = attacked & p.f->occupied;
  if (hit != 0) pawntouches(p, hit);
}

// The attack bonus row is 1 when the piece's side is to move.
const i32* bonusrow(const EvalFrame* f, i32 side, i32 type) {
  return attackBonusTable[type - 1][side == f->sideToMove ? 1 : 0] + 6;
}

// One piece's account of the first pass, its maps marked.
template <bool byWalk>
Account pieceaccount(EvalFrame* f, SquareMaps* walked, i32 sq, i32 side, i32 type) {
  const i32 si = sideindex(side);
  Account account{placementTable.value[type - 1][si][sq], 0, 0, 0, 0, 0};
  const Toucher p{
      f, walked, &account, sq, side, si, type, pieceValue[type], bonusrow(f, side, type)};
  switch (type) {
    case pawn:
      byWalk ? pawnfirstpassbywalk(p) : pawnfirstpass(p);
      break;
    case knight:
      f->metNonPawnPiece = 1;
      byWalk ? knightfirstpassbywalk(p) : knightfirstpass(p);
      break;
    case bishop:
    case rook:
    case queen:
      f->metNonPawnPiece = 1;
      byWalk ? sliderfirstpassbywalk(p) : sliderfirstpass(p);
      break;
    default:
      byWalk ? kingfirstpassbywalk(p) : kingfirstpass(p);
      break;
  }
  return account;
}

i32 accounttotal(const Account& a) {
  return a.placement + a.touch + a.fork + a.pin + a.skewer + a.battery;
}

void addaccount(Account* sum, const Account& a) {
  sum->placement += a.placement;
  sum->touch += a.touch;
  sum->fork += a.fork;
  sum->pin += a.pin;
  sum->skewer += a.skewer;
  sum->battery += a.battery;
}

void creditaccount(EvalFrame* f, i32 si, const Account& a) {
  f->termScore[termPlacement][si] += a.placement;
  f->termScore[termTouch][si] += a.touch;
  f->termScore[termFork][si] += a.fork;
  f->termScore[termPin][si] += a.pin;
  f->termScore[termSkewer][si] += a.skewer;
  f->termScore[termBattery][si] += a.battery;
}

template <bool byWalk>
void firstpassof(EvalFrame* f, SquareMaps* walked, i32 sq, i32 side, i32 type) {
  if (type != pawn && type != king) f->metNonPawnPiece = 1;
  const Account account = pieceaccount<byWalk>(f, walked, sq, side, type);
  f->pieceScore[sq] = accounttotal(account);
  creditaccount(f, sideindex(side), account);
}

// One side's pawns: the captures towards the lower and the higher board
// index each reach a square from one pawn at most, so each set is counted
// at once.
void pawnsfirstpass(EvalFrame* f, i32 side, Account* sum) {
  const i32 si = sideindex(side);
  const i32* bonus = bonusrow(f, side, pawn);
  std::uint64_t lower = 0;
  std::uint64_t upper = 0;
  for (std::uint64_t pawns = f->listed[si][pawn]; pawns != 0; pawns &= pawns - 1) {
    const i32 sq = __builtin_ctzll(pawns);
    const std::uint64_t attacked = stepAttacks.pawn[si][sq];
    const std::uint64_t below = attacked & (squarebit(sq) - 1);
    lower |= below;
    upper |= attacked ^ below;
    Account account{placementTable.value[pawn - 1][si][sq], 0, 0, 0, 0, 0};
    const std::uint64_t hit = attacked & f->occupied;
    if (hit != 0) {
      const Toucher p{f, nullptr, &account, sq, side, si, pawn, pawnValue, bonus};
      pawntouches(p, hit);
    }
    f->pieceScore[sq] = accounttotal(account);
    addaccount(sum, account);
  }
  f->maps.byClass[si][pawnClass] |= lower | upper;
  addcount(&f->maps.count[si], lower);
  addcount(&f->maps.count[si], upper);
}

}  // namespace

void firstpasspiece(EvalFrame* f, i32 sq, i32 side, i32 type) {
  firstpassof<false>(f, nullptr, sq, side, type);
}

void firstpasspiecebywalk(EvalFrame* f, SquareMaps* maps, i32 sq, i32 side, i32 type) {
  firstpassof<true>(f, maps, sq, side, type);
}

void firstpass(EvalFrame* f) {
  for (i32 si = 0; si < 2; ++si) {
    const i32 side = si == 1 ? white : black;
    Account sum{0, 0, 0, 0, 0, 0};
    pawnsfirstpass(f, side, &sum);
    for (i32 type = knight; type <= king; ++type) {
      for (std::uint64_t pieces = f->listed[si][type]; pieces != 0; pieces &= pieces - 1) {
        const i32 sq = __builtin_ctzll(pieces);
        const Account account = pieceaccount<false>(f, nullptr, sq, side, type);
        f->pieceScore[sq] = accounttotal(account);
        addaccount(&sum, account);
      }
    }
    creditaccount(f, si, sum);
  }
  for (i32 si = 0; si < 2; ++si)
    if ((f->listed[si][0] & ~f->listed[si][pawn] & ~f->listed[si][king]) != 0)
      f->metNonPawnPiece = 1;
}

}  // namespace talvik
