// Static exchange on one square: each side captures with its cheapest piece
// that reaches the square, either may stop when going on would not pay. The
// captures are played on a copy of the occupied squares: the board is only
// read. The old way, which plays them on the board itself and takes them
// back, serves the rare exchange it cannot follow and is the debug
// reference of every other call.
#include <cassert>

#include "position/analysis.h"
#include "position/bitboard.h"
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

struct Capturer {
  i32 type = noCapturer;
  i32 file = -1;
  i32 rank = -1;
};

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

// ---- the exchange played on the board ----

// With the candidate lifted off, is its own king still safe? Always true
// outside legality mode. The king is safe before the lift (findcapturer
// looks first), so only the line from the king through the candidate's
// square can open, and none opens from a square off the king's lines.
bool passes(Position* pos, i32 side, i32 file, i32 rank, i32 legal) {
  if (!legal) return true;
  const i32 sq = square(file, rank);
  const i32 kingSquare = square(pos->kingfile(side), pos->kingrank(side));
  if (squareReach.rayTowards[kingSquare][sq] == noRay) return true;
  const i32 code = (*pos)[sq];
  (*pos)[sq] = 0;
  flippiecebits(pos, code, squarebit(sq));
  const bool safe = openedlinesafe(pos, side, sq) == 1;
  (*pos)[sq] = code;
  flippiecebits(pos, code, squarebit(sq));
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

// Side's cheapest piece that may capture on the target, which holds side's
// marker: the first in search order (knights in knightSteps order, then the
// rays in rayDirection order, each ray's nearest piece) among the cheapest.
// In legality mode a side in check may capture only with its king, and a
// piece whose lifting exposes the king not at all; the king's safety is
// tested only once a piece could take.
//
// The candidates come from the attack sets, a kind at a time from the
// cheapest: the first that passes is the one the search order would end on,
// since only a strictly cheaper piece replaces the best found.
struct CandidateTest {
  Position* pos;
  i32 side;
  i32 legal;
  KingWatch* watch;
  bool safetyKnown = false;
  bool kingSafe = false;

  bool allowed(i32 sq) {
    if (!legal) return true;
    if (!safetyKnown) {
      kingSafe = kingsafenow(pos, side, watch);
      safetyKnown = true;
    }
    return kingSafe && passes(pos, side, sq / 8, sq % 8, legal);
  }
};

// The first of the candidates (each the nearest piece of its own ray from
// the target) that passes Test (on the board or on the exchange's copy),
// in ray order from firstRay; -1 for none.
template <class Test>
i32 firstonrays(Test* test, i32 target, Bits candidates, i32 firstRay, i32 endRay) {
  if (candidates == 0) return -1;
  if (withoutlowest(candidates) == 0) {
    const i32 sq = lowestsquare(candidates);
    return test->allowed(sq) ? sq : -1;
  }
  for (i32 ray = firstRay; ray < endRay; ++ray) {
    const Bits on = candidates & squareReach.rayBits[target][ray];
    if (on != 0 && test->allowed(lowestsquare(on))) return lowestsquare(on);
  }
  return -1;
}

// The cheapest stepping capturer of side onto target among the pieces on
// `standing`: a pawn, from where a pawn of the other side on the target
// would capture (of two, the one on the higher file first, in ray order),
// else a knight in the order of its jumps. Its square, or -1 with *type
// set to the last kind looked at.
template <class Test>
i32 steppingcapturer(Test* test, i32 side, i32 target, const Bits* own, Bits standing,
                     i32* type) {
  const Bits pawns = stepAttacks.pawn[sideindex(-side)][target] & own[pawn] & standing;
  if (pawns != 0) {
    *type = pawn;
    const i32 high = highestsquare(pawns);
    if (test->allowed(high)) return high;
    if (pawns != squarebit(high) && test->allowed(lowestsquare(pawns))) return lowestsquare(pawns);
  }
  const Bits knights = stepAttacks.knight[target] & own[knight] & standing;
  if (knights == 0) return -1;
  *type = knight;
  if (withoutlowest(knights) == 0)
    return test->allowed(lowestsquare(knights)) ? lowestsquare(knights) : -1;
  for (i32 k = 0; k < squareReach.knightCount[target]; ++k) {
    const i32 sq = squareReach.knightSquares[target][k];
    if ((knights & squarebit(sq)) != 0 && test->allowed(sq)) return sq;
  }
  return -1;
}

Capturer findcapturer(Position* pos, i32 side, i32 tf, i32 tr, i32 legal, KingWatch* watch) {
  const i32 target = square(tf, tr);
  const auto& own = pos->pieceBits[sideindex(side)];
  CandidateTest test{pos, side, legal, watch};
  i32 type = noCapturer;
  i32 found = steppingcapturer(&test, side, target, own, ~Bits{0}, &type);
  if (found < 0) {
    const Bits occupied = occupiedbits(pos);
    const Bits diagonal = bishopattacks(target, occupied);
    found = firstonrays(&test, target, diagonal & own[bishop], 0, firstRankFileRay);
    type = bishop;
    if (found < 0) {
      const Bits straight = rookattacks(target, occupied);
      found = firstonrays(&test, target, straight & own[rook], firstRankFileRay, rayCount);
      type = rook;
      if (found < 0) {
        found = firstonrays(&test, target, (diagonal | straight) & own[queen], 0, rayCount);
        type = queen;
      }
    }
  }
  // A turn without the test leaves nothing for the next one to build on.
  if (legal && !test.safetyKnown) {
    watch->safeBefore[sideindex(side)] = false;
    watch->knownSafe[sideindex(side)] = false;
  }
  Capturer best;
  if (found >= 0) {
    best = {type, found / 8, found % 8};
  } else {
    findking(pos, side, tf, tr, &best);
  }
  return best;
}

#ifndef NDEBUG
// The slow way of findcapturer, for its debug check: the knight squares and
// the rays walked on the board, a strictly cheaper piece replacing the best.
Capturer findcapturerbyrays(Position* pos, i32 side, i32 tf, i32 tr, i32 legal, KingWatch* watch) {
  const i32 target = square(tf, tr);
  Capturer best;
  CandidateTest test{pos, side, legal, watch};
  for (i32 k = 0; k < squareReach.knightCount[target]; ++k) {
    const i32 sq = squareReach.knightSquares[target][k];
    if (side * (*pos)[sq] == knight && test.allowed(sq)) {
      best = {knight, sq / 8, sq % 8};
      break;
    }
  }
  for (i32 ray = 0; ray < rayCount; ++ray) {
    i32 sq = -1;
    for (i32 d = 1, t = target + squareReach.rayDelta[ray];
         d <= squareReach.rayLength[target][ray]; ++d, t += squareReach.rayDelta[ray])
      if ((*pos)[t] != 0) {
        sq = t;
        break;
      }
    if (sq < 0) continue;
    const i32 type = side * (*pos)[sq];
    const bool adjacentPawn = type == pawn && rayDirection[ray].rank == -side &&
                              sq == target + squareReach.rayDelta[ray];
    const bool reaches = diagonalray(ray) ? type == queen || type == bishop || adjacentPawn
                                          : type == queen || type == rook;
    if (reaches && type < best.type && test.allowed(sq)) best = {type, sq / 8, sq % 8};
  }
  if (legal && !test.safetyKnown) {
    watch->safeBefore[sideindex(side)] = false;
    watch->knownSafe[sideindex(side)] = false;
  }
  if (best.type == noCapturer) findking(pos, side, tf, tr, &best);
  return best;
}

bool samewatch(const KingWatch& a, const KingWatch& b) {
  for (i32 si = 0; si < 2; ++si)
    if (a.safeBefore[si] != b.safeBefore[si] || a.lastFrom[si] != b.lastFrom[si] ||
        a.knownSafe[si] != b.knownSafe[si])
      return false;
  return true;
}
#endif

// findcapturer, checked against its slow way in debug builds.
Capturer checkedcapturer(Position* pos, i32 side, i32 tf, i32 tr, i32 legal, KingWatch* watch) {
#ifndef NDEBUG
  KingWatch slowWatch = *watch;
  const Capturer slow = findcapturerbyrays(pos, side, tf, tr, legal, &slowWatch);
#endif
  const Capturer best = findcapturer(pos, side, tf, tr, legal, watch);
  assert(best.type == slow.type && best.file == slow.file && best.rank == slow.rank);
  assert(samewatch(*watch, slowWatch));
  return best;
}

// The exchange played on the board; kingsSafe: neither king is attacked on
// the board as given.
[[gnu::noinline, gnu::cold]] i32 exchangeonboard(i32 side, Position* pos, i32 file, i32 rank, i32 legal, bool kingsSafe) {
  struct Removed {
    i32 sq;
    i32 code;
  };
  Removed lifted[maxCaptures];
  i32 swapList[maxCaptures + 1];
  i32 captures = 0;

  const i32 target = square(file, rank);
  const Bits targetBit = squarebit(target);
  const i32 original = (*pos)[target];
  // Callers always aim at a piece of -side; anything else gives nothing to
  // win rather than a read outside pieceValue.
  i32 victim = -side * original;
  if (victim < 0) victim = 0;
  i32 balance = 0;
  swapList[0] = 0;
  KingWatch watch;
  watch.knownSafe[sideindex(side)] = kingsSafe;
  watch.safeBefore[sideindex(-side)] = kingsSafe;

  // The marker stands for s's capturer once it has taken: it blocks lines
  // through the target for the king-safety tests. The bitboards follow
  // every write: the piece first replaced by the first side's marker, then
  // each marker by the other side's.
  if (original != 0) flippiecebits(pos, original, targetBit);
  i32 marker = side;
  (*pos)[target] = marker;
  flippiecebits(pos, marker, targetBit);
  for (i32 s = side;; s = -s) {
    if (s != marker) {
      // One side's marker (a pawn code) for the other's: the target's bit
      // moves between the two sides' pawn and all-piece sets.
      marker = s;
      (*pos)[target] = marker;
      pos->pieceBits[0][0] ^= targetBit;
      pos->pieceBits[1][0] ^= targetBit;
      pos->pieceBits[0][pawn] ^= targetBit;
      pos->pieceBits[1][pawn] ^= targetBit;
    }
    Capturer capturer = checkedcapturer(pos, s, file, rank, legal, &watch);
    if (capturer.type == noCapturer) break;
    const i32 from = square(capturer.file, capturer.rank);
    watch.lastFrom[sideindex(s)] = from;
    assert(captures < maxCaptures);

    lifted[captures] = {from, (*pos)[from]};
    flippiecebits(pos, (*pos)[from], squarebit(from));
    (*pos)[from] = 0;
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
  for (i32 i = captures - 1; i >= 0; i--) {
    (*pos)[lifted[i].sq] = lifted[i].code;
    flippiecebits(pos, lifted[i].code, squarebit(lifted[i].sq));
  }
  flippiecebits(pos, marker, targetBit);
  (*pos)[target] = original;
  if (original != 0) flippiecebits(pos, original, targetBit);
  return value;
}

// The exchange's own view of the board: the squares still occupied over the
// position, which it only reads. A piece that has captured is off the
// occupied squares; the target stays occupied, by a marker that stands for
// the last capturer and, at a side's turn, counts as a pawn of that side (the
// only turn its tests are made in); the target's own piece is off both
// sides' sets. These are the squares and codes that the board would show
// with the captures played on it.
struct SwapBoard {
  const Position* pos;
  i32 target;
  Bits targetBit;
  Bits occupied;

  // side's pieces of one type still standing, the target aside.
  Bits pieces(i32 side, i32 type, Bits occ) const {
    return pos->pieceBits[sideindex(side)][type] & occ & ~targetBit;
  }
  i32 kingsquare(i32 side) const { return square(pos->kingfile(side), pos->kingrank(side)); }
};

// rayattacks on the exchange's board with the occupied squares occ: whether
// the first piece from `from` along the ray is one of -side's that attacks
// `from` along it. The target holds side's marker.
bool swaprayattacks(const SwapBoard* board, Bits occ, i32 side, i32 from, i32 ray) {
  const i32 at = nearestonray(occ, from, ray);
  if (at < 0) return false;
  const bool diagonal = diagonalray(ray);
  const i32 seen = at == board->target ? pawn : side * board->pos->slot[at];
  if (seen == (diagonal ? -bishop : -rook) || seen == -queen) return true;
  if (at != from + squareReach.rayDelta[ray]) return false;
  return seen == -king || (diagonal && seen == -pawn && rayDirection[ray].rank == side);
}

// openedlinesafe on the exchange's board: side's king is not attacked along
// the line through `emptied`.
bool swaplinesafe(const SwapBoard* board, Bits occ, i32 side, i32 emptied) {
  const i32 kingSquare = board->kingsquare(side);
  const i32 ray = squareReach.rayTowards[kingSquare][emptied];
  return ray == noRay || !swaprayattacks(board, occ, side, kingSquare, ray);
}

// safesquare on the exchange's board with the occupied squares occ: -side
// attacks no piece on sq.
bool swapsafesquare(const SwapBoard* board, Bits occ, i32 side, i32 sq) {
  const i32 them = -side;
  const Bits queens = board->pieces(them, queen, occ);
  return (stepAttacks.knight[sq] & board->pieces(them, knight, occ)) == 0 &&
         (stepAttacks.pawn[sideindex(side)][sq] & board->pieces(them, pawn, occ)) == 0 &&
         (stepAttacks.king[sq] & board->pieces(them, king, occ)) == 0 &&
         (bishopattacks(sq, occ) & (board->pieces(them, bishop, occ) | queens)) == 0 &&
         (rookattacks(sq, occ) & (board->pieces(them, rook, occ) | queens)) == 0;
}

// kingsafenow on the exchange's board.
bool swapkingsafe(const SwapBoard* board, i32 side, KingWatch* watch) {
  const i32 own = sideindex(side);
  const i32 opened = watch->lastFrom[1 - own];
  bool safe;
  if (watch->knownSafe[own]) {
    watch->knownSafe[own] = false;
    safe = true;
  } else if (watch->safeBefore[own] && opened >= 0) {
    safe = swaplinesafe(board, board->occupied, side, opened);
  } else {
    safe = swapsafesquare(board, board->occupied, side, board->kingsquare(side));
  }
  watch->safeBefore[own] = safe;
  return safe;
}

// CandidateTest on the exchange's board: in legality mode side's king must
// be safe at this turn and stay safe with the candidate on sq lifted.
struct SwapTest {
  const SwapBoard* board;
  i32 side;
  i32 legal;
  KingWatch* watch;
  bool safetyKnown = false;
  bool kingSafe = false;

  bool allowed(i32 sq) {
    if (!legal) return true;
    if (!safetyKnown) {
      kingSafe = swapkingsafe(board, side, watch);
      safetyKnown = true;
    }
    return kingSafe && swaplinesafe(board, board->occupied & ~squarebit(sq), side, sq);
  }
};

// The squares of the four diagonal and of the four straight rays from each
// square, on an empty board: a slider off them cannot reach the square.
struct LineMasks {
  Bits diagonal[64];
  Bits straight[64];
};

constexpr LineMasks buildlinemasks() {
  LineMasks t{};
  for (i32 sq = 0; sq < 64; ++sq)
    for (i32 ray = 0; ray < rayCount; ++ray)
      (diagonalray(ray) ? t.diagonal : t.straight)[sq] |= squareReach.rayBits[sq][ray];
  return t;
}

constexpr LineMasks lineMasks = buildlinemasks();

// findcapturer on the exchange's board: side's capturer's type and square,
// the same piece in the same order with the same tests. A kind of slider
// with no piece on the target's empty-board lines skips its attack lookup.
Capturer swapcapturer(const SwapBoard* board, i32 side, i32 legal, KingWatch* watch) {
  const i32 target = board->target;
  const Bits occupied = board->occupied;
  const Bits* own = board->pos->pieceBits[sideindex(side)];
  const Bits standing = occupied & ~board->targetBit;
  SwapTest test{board, side, legal, watch};
  i32 type = noCapturer;
  i32 found = steppingcapturer(&test, side, target, own, standing, &type);
  if (found < 0) {
    const Bits queens = own[queen] & standing;
    const Bits bishops = own[bishop] & standing;
    const Bits rooks = own[rook] & standing;
    const Bits diagonal = (lineMasks.diagonal[target] & (bishops | queens)) != 0
                              ? bishopattacks(target, occupied)
                              : 0;
    found = firstonrays(&test, target, diagonal & bishops, 0, firstRankFileRay);
    type = bishop;
    if (found < 0) {
      const Bits straight = (lineMasks.straight[target] & (rooks | queens)) != 0
                                ? rookattacks(target, occupied)
                                : 0;
      found = firstonrays(&test, target, straight & rooks, firstRankFileRay, rayCount);
      type = rook;
      if (found < 0) {
        found = firstonrays(&test, target, (diagonal | straight) & queens, 0, rayCount);
        type = queen;
      }
    }
  }
  if (legal && !test.safetyKnown) {
    watch->safeBefore[sideindex(side)] = false;
    watch->knownSafe[sideindex(side)] = false;
  }
  if (found >= 0) return {type, found / 8, found % 8};
  // The king last: next to the target or on it, which must not be attacked
  // once the king has left its square (the square it stood on at the start).
  const i32 kingSquare = board->kingsquare(side);
  Capturer best;
  if (((stepAttacks.king[target] | board->targetBit) & squarebit(kingSquare)) != 0 &&
      swapsafesquare(board, occupied & ~squarebit(kingSquare), side, target)) {
    best = {king, kingSquare / 8, kingSquare % 8};
  }
  return best;
}

// Whether side has a piece that steps to the target or reaches it along a
// line up to the first piece in the way, or its king on the target: without
// one, swapcapturer finds no capturer. attackedwith asks the same, but this
// skips a slider kind's lookup when none stands on the target's lines, which
// the bench's many calls on quiet squares repay (1% of its instructions).
bool reachestarget(const Position* pos, i32 side, i32 target, Bits occupied) {
  const Bits* own = pos->pieceBits[sideindex(side)];
  if (((stepAttacks.pawn[sideindex(-side)][target] & own[pawn]) |
       (stepAttacks.knight[target] & own[knight]) |
       ((stepAttacks.king[target] | squarebit(target)) & own[king])) != 0) {
    return true;
  }
  const Bits diagonal = own[bishop] | own[queen];
  if ((lineMasks.diagonal[target] & diagonal) != 0 &&
      (bishopattacks(target, occupied) & diagonal) != 0) {
    return true;
  }
  const Bits straight = own[rook] | own[queen];
  return (lineMasks.straight[target] & straight) != 0 &&
         (rookattacks(target, occupied) & straight) != 0;
}

// What the exchange below returns when a king on the target would capture
// from there, which the board's way plays on: that capture lifts the
// target's marker, which the occupied squares here cannot follow.
constexpr i32 notFollowed = -2 * pieceValue[king] * maxCaptures;

// The exchange; kingsSafe: neither king is attacked on the board as given.
i32 exchange(i32 side, const Position* pos, i32 file, i32 rank, i32 legal, bool kingsSafe) {
  i32 swapList[maxCaptures + 1];
  i32 captures = 0;
  const i32 target = square(file, rank);
  SwapBoard board{pos, target, squarebit(target), occupiedbits(pos) | squarebit(target)};
  // Callers always aim at a piece of -side; anything else gives nothing to
  // win rather than a read outside pieceValue.
  i32 victim = -side * (*pos)[target];
  if (victim < 0) victim = 0;
  i32 balance = 0;
  swapList[0] = 0;
  KingWatch watch;
  watch.knownSafe[sideindex(side)] = kingsSafe;
  watch.safeBefore[sideindex(-side)] = kingsSafe;
  const i32 lastRank = rank == 7 ? white : rank == 0 ? black : 0;
  for (i32 s = side;; s = -s) {
    const Capturer capturer = swapcapturer(&board, s, legal, &watch);
    if (capturer.type == noCapturer) break;
    const i32 from = square(capturer.file, capturer.rank);
    if (from == target) return notFollowed;
    watch.lastFrom[sideindex(s)] = from;
    assert(captures < maxCaptures);
    board.occupied &= ~squarebit(from);
    if (victim != 0) balance += s * pieceValue[victim];
    if (capturer.type == pawn && s == lastRank) {
      victim = queen;
      balance += s * promotionGain;
    } else {
      victim = capturer.type;
    }
    captures++;
    swapList[captures] = balance;
  }
  return backup(swapList, captures, side);
}

// The exchange, checked against the board's way in debug builds.
i32 checkedexchange(i32 side, Position* pos, i32 file, i32 rank, i32 legal, bool kingsSafe) {
  const i32 target = square(file, rank);
  if (!reachestarget(pos, side, target, occupiedbits(pos) | squarebit(target))) {
    assert(exchangeonboard(side, pos, file, rank, legal, kingsSafe) == 0);
    return 0;
  }
  const i32 value = exchange(side, pos, file, rank, legal, kingsSafe);
  if (value == notFollowed) return exchangeonboard(side, pos, file, rank, legal, kingsSafe);
  assert(value == exchangeonboard(side, pos, file, rank, legal, kingsSafe));
  return value;
}
}  // namespace

i32 exchangevalue(i32 side, Position* pos, i32 file, i32 rank, i32 legal) {
  return checkedexchange(side, pos, file, rank, legal, false);
}

i32 exchangewithkingssafe(i32 side, Position* pos, i32 file, i32 rank) {
  assert(safesquare(pos, white, -1, 0) == 1 && safesquare(pos, black, -1, 0) == 1);
  return checkedexchange(side, pos, file, rank, 1, true);
}

}  // namespace talvik
