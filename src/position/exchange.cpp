// Static exchange on one square: each side captures with its cheapest piece
// that reaches the square, either may stop when going on would not pay. The
// captures are played on the board itself and taken back before returning.
#include <cassert>

#include "position/analysis.h"
#include "position/occupancy.h"
#include "position/raytables.h"
#include "position/shortcuts.h"

namespace talvik {

namespace {

// No capturer found yet: above every piece type.
constexpr i32 noCapturer = 7;
// A pawn taking on its last rank becomes a queen: it gains the queen's value
// less its own.
constexpr i32 promotionGain = pieceValue[queen] - pieceValue[pawn];
// Each capture takes one piece off the board; besides the target at most 31
// pieces can take part.
constexpr i32 maxCaptures = 32;

// The rays from the target are searched in rayDirection order (diagonals up-right,
// up-left, down-right, down-left, then right, left, up, down), the knight
// squares in knightSteps order.

struct Capturer {
  i32 type = noCapturer;
  i32 file = -1;
  i32 rank = -1;
};

// With the candidate lifted off, is its own king still safe? Always true
// outside legality mode. The king is safe before the lift (findcapturer
// looks first), so only the line from the king through the candidate's
// square can open.
bool passes(Position* pos, i32 side, i32 file, i32 rank, i32 legal) {
  if (!legal) return true;
  const i32 sq = square(file, rank);
  const i32 code = (*pos)[sq];
  putsquare(pos, sq, 0);
  const bool safe = openedlinesafe(pos, side, sq) == 1;
  putsquare(pos, sq, code);
  return safe;
}

void findking(Position* pos, i32 side, i32 tf, i32 tr, Capturer* best) {
  i32 kf = pos->kingfile(side);
  i32 kr = pos->kingrank(side);
  i32 fileGap = kf > tf ? kf - tf : tf - kf;
  i32 rankGap = kr > tr ? kr - tr : tr - kr;
  if (fileGap > 1 || rankGap > 1) return;
  const i32 kingSquare = square(kf, kr);
  const i32 code = (*pos)[kingSquare];
  putsquare(pos, kingSquare, 0);
  bool safe = safesquare(pos, side, tf, tr) == 1;
  putsquare(pos, kingSquare, code);
  if (safe) *best = {king, kf, kr};
}

// Each side, from the last capture back, stops where stopping is strictly
// better for it. The last capture always stands.
i32 backup(const i32* swapList, i32 captures, i32 firstSide) {
  if (captures == 0) return 0;
  i32 value = swapList[captures];
  for (i32 j = captures - 2; j >= 0; j--) {
    i32 side = j % 2 == 0 ? firstSide : -firstSide;
    if (side * swapList[j] > side * value) value = swapList[j];
  }
  return value;
}

// Whether each side's king is safe at its turn in the exchange. Between two
// turns of a side the board changes by its own capturer leaving (tested not
// to expose the king), the target's marker (back to its own) and the
// opponent's capturer leaving: when the king was safe at the side's last
// turn, only the line through that capturer's old square can have opened.
// The caller may know that neither king is attacked on the board it hands
// over: the first side is then safe at its first turn (its marker replaces
// an enemy piece), and the second side's first turn follows from that board
// like any later turn.
struct KingWatch {
  bool safeBefore[2] = {false, false};  // [side index], at its last turn
  i32 lastFrom[2] = {-1, -1};           // [side index], its last capturer's square
  bool knownSafe[2] = {false, false};   // [side index], safe at its first turn
};

bool kingsafenow(Position* pos, i32 side, KingWatch* watch) {
  const i32 own = sideindex(side);
  const i32 opened = watch->lastFrom[1 - own];
  bool safe;
  if (watch->knownSafe[own]) {
    watch->knownSafe[own] = false;
    safe = true;
  } else if (watch->safeBefore[own] && opened >= 0) {
    safe = openedlinesafe(pos, side, opened) == 1;
  } else {
    safe = safesquare(pos, side, -1, 0) == 1;
  }
  watch->safeBefore[own] = safe;
  return safe;
}

// What stands around the target: the occupied squares, read once from the
// board and cleared as capturers leave (pieces only ever leave during an
// exchange, and the target lies on none of its own rays), and the knight
// squares that held a knight at the start, in search order.
struct Surroundings {
  i32 tf;
  i32 tr;
  i32 target;
  std::uint64_t occupied;
  i32 knights[8];
  i32 knightCount;
};

void surround(const Position* pos, i32 tf, i32 tr, Surroundings* s) {
  s->tf = tf;
  s->tr = tr;
  s->target = square(tf, tr);
  s->occupied = occupancy(pos);
  s->knightCount = 0;
  for (i32 k = 0; k < squareReach.knightCount[s->target]; ++k) {
    const i32 sq = squareReach.knightSquares[s->target][k];
    if ((*pos)[sq] == knight || (*pos)[sq] == -knight) s->knights[s->knightCount++] = sq;
  }
}

void leave(Surroundings* s, i32 sq) { s->occupied &= ~(std::uint64_t{1} << sq); }

// Side's cheapest piece that may capture on the target, which holds side's
// marker: the first in search order (knights, diagonal rays, straight rays)
// among the cheapest. In legality mode a side in check may capture only
// with its king, and a piece whose lifting exposes the king not at all; the
// king's safety is tested only once a piece could take.
Capturer findcapturer(Position* pos, i32 side, Surroundings* s, i32 legal, KingWatch* watch) {
  Capturer best;
  bool safetyKnown = false;
  bool kingSafe = false;
  auto allowed = [&](i32 sq) {
    if (!legal) return true;
    if (!safetyKnown) {
      kingSafe = kingsafenow(pos, side, watch);
      safetyKnown = true;
    }
    return kingSafe && passes(pos, side, sq / 8, sq % 8, legal);
  };
  for (i32 k = 0; k < s->knightCount; ++k) {
    const i32 sq = s->knights[k];
    if (side * (*pos)[sq] == knight && allowed(sq)) {
      best = {knight, sq / 8, sq % 8};
      break;
    }
  }
  // A pawn captures onto the target from the rank behind it, seen from its side.
  const i32 pawnRankStep = -side;
  for (i32 ray = 0; ray < rayCount; ++ray) {
    // Only a strictly cheaper piece replaces the best: none is cheaper than
    // a pawn, and along the rank and file rays only rooks and queens take.
    if (best.type == pawn || (ray >= firstRankFileRay && best.type <= rook)) break;
    const i32 sq = nearestonray(s->occupied, s->target, ray);
    if (sq < 0) continue;
    const i32 type = side * (*pos)[sq];
    bool reaches;
    if (ray < firstRankFileRay) {
      const bool adjacentPawn = type == pawn && rayDirection[ray].rank == pawnRankStep &&
                                sq == s->target + squareReach.rayDelta[ray];
      reaches = type == queen || type == bishop || adjacentPawn;
    } else {
      reaches = type == queen || type == rook;
    }
    if (reaches && type < best.type && allowed(sq)) best = {type, sq / 8, sq % 8};
  }
  // A turn without the test leaves nothing for the next one to build on.
  if (legal && !safetyKnown) {
    watch->safeBefore[sideindex(side)] = false;
    watch->knownSafe[sideindex(side)] = false;
  }
  if (best.type == noCapturer) findking(pos, side, s->tf, s->tr, &best);
  return best;
}

// The exchange; kingsSafe: neither king is attacked on the board as given.
i32 exchange(i32 side, Position* pos, i32 file, i32 rank, i32 legal, bool kingsSafe) {
  struct Removed {
    i32 file;
    i32 rank;
    i32 code;
  };
  Removed restore[maxCaptures + 1];
  i32 swapList[maxCaptures + 1];
  i32 captures = 0;

  const i32 target = square(file, rank);
  restore[0] = {file, rank, (*pos)[target]};
  // Callers always aim at a piece of -side; anything else gives nothing to
  // win rather than a read outside pieceValue.
  i32 victim = -side * (*pos)[target];
  if (victim < 0) victim = 0;
  i32 balance = 0;
  swapList[0] = 0;
  KingWatch watch;
  watch.knownSafe[sideindex(side)] = kingsSafe;
  watch.safeBefore[sideindex(-side)] = kingsSafe;
  Surroundings around;
  surround(pos, file, rank, &around);

  for (i32 s = side;; s = -s) {
    // The marker stands for s's capturer once it has taken: it blocks lines
    // through the target for the king-safety tests.
    putsquare(pos, target, s);
    Capturer capturer = findcapturer(pos, s, &around, legal, &watch);
    if (capturer.type == noCapturer) break;
    watch.lastFrom[sideindex(s)] = square(capturer.file, capturer.rank);
    leave(&around, square(capturer.file, capturer.rank));
    assert(captures < maxCaptures);

    const i32 from = square(capturer.file, capturer.rank);
    restore[captures + 1] = {capturer.file, capturer.rank, (*pos)[from]};
    putsquare(pos, from, 0);
    if (victim != 0) balance += s * pieceValue[victim];
    i32 lastRank = s == white ? 7 : 0;
    if (capturer.type == pawn && rank == lastRank) {
      victim = queen;
      balance += s * promotionGain;
    } else {
      victim = capturer.type;
    }
    captures++;
    swapList[captures] = balance;
  }

  i32 value = backup(swapList, captures, side);
  for (i32 i = captures; i >= 0; i--)
    putsquare(pos, square(restore[i].file, restore[i].rank), restore[i].code);
  return value;
}

}  // namespace

i32 exchangevalue(i32 side, Position* pos, i32 file, i32 rank, i32 legal) {
  return exchange(side, pos, file, rank, legal, false);
}

i32 exchangewithkingssafe(i32 side, Position* pos, i32 file, i32 rank) {
  assert(safesquare(pos, white, -1, 0) == 1 && safesquare(pos, black, -1, 0) == 1);
  return exchange(side, pos, file, rank, 1, true);
}

}  // namespace talvik
