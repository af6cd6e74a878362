// What a move just made attacks: the pieces its moved piece hits from the
// new square, and those an own slider now hits through the square it left.
#include "position/analysis.h"

#include <cassert>
#include <cstdint>

#include "position/geometry.h"
#include "position/bitboard.h"
#include "position/occupancy.h"
#include "position/raytables.h"

namespace talvik {

constinit thread_local MoveTargets moveTargets{};

namespace {

constexpr TargetRecord noTarget = {0, -1, -1};

// Rays of the moved piece in the order they are walked: the bishop's four,
// then the rook's four; a queen walks all eight.
constexpr i32 pieceRays[8] = {upRightRay, downRightRay, downLeftRay, upLeftRay,
                              rightRay,   downRay,      leftRay,     upRay};

// Lines through the from-square, each as its first direction A and the
// opposite direction B.
constexpr i32 lineRays[4][2] = {
    {upRightRay, downLeftRay}, {downRightRay, upLeftRay}, {rightRay, leftRay}, {upRay, downRay}};

// lineBits[square][line]: the squares of the line through the square, both
// directions, in lineRays order.
struct LineBits {
  std::uint64_t bits[64][4];
};

constexpr LineBits buildlinebits() {
  LineBits t{};
  for (i32 sq = 0; sq < 64; ++sq)
    for (i32 line = 0; line < 4; ++line)
      t.bits[sq][line] =
          squareReach.rayBits[sq][lineRays[line][0]] | squareReach.rayBits[sq][lineRays[line][1]];
  return t;
}

constexpr LineBits lineBits = buildlinebits();

// The best candidate of one step and its runner-up. Strict comparisons keep
// the first of equal candidates.
struct Contest {
  TargetRecord best = noTarget;
  TargetRecord runnerUp = noTarget;

  void offer(i32 value, i32 file, i32 rank) {
    if (value > best.value) {
      runnerUp = best;
      best = {value, file, rank};
    } else if (value > runnerUp.value) {
      runnerUp = {value, file, rank};
    }
  }
};

// The cheaper attacker wins ties through its small share.
constexpr i32 targetvalue(i32 victimCode, i32 attackerCode) {
  i32 victim = victimCode < 0 ? -victimCode : victimCode;
  i32 attacker = attackerCode < 0 ? -attackerCode : attackerCode;
  return pieceValue[victim] - pieceValue[attacker] / 128;
}

// The first occupied square from (file, rank) going (df, dr), or file -1.
struct Hit {
  i32 file;
  i32 rank;
  i32 code;
};

// The nearest occupied square on the ray, read from the occupied squares.
Hit firstpiece(const Position* pos, std::uint64_t occupied, i32 file, i32 rank, i32 ray) {
  const i32 at = nearestonray(occupied, square(file, rank), ray);
  if (at < 0) return {-1, -1, 0};
  return {at / 8, at % 8, (*pos)[at]};
}

bool lineslider(i32 ownType, bool diagonal) {
  if (ownType == queen) return true;
  return ownType == (diagonal ? bishop : rook);
}

bool lineskipped(i32 line, i32 ff, i32 fr, i32 tf, i32 tr) {
  switch (line) {
    case 0:
      return tf - ff == tr - fr;
    case 1:
      return tf - ff == fr - tr;
    case 2:
      return tr == fr;
    default:
      return tf == ff;
  }
}

// The two walks below come in two forms: the fast one first skips a line or
// a ray that cannot offer anything by the piece bitboards (no own slider of
// the line's kind on the line, no opponent piece on the ray, no opponent
// piece a knight's jump away); the full walk is its debug reference.
template <bool skipping>
void discoveredattacks(const Position* pos, std::uint64_t occupied, i32 side, i32 ff, i32 fr,
                       i32 tf, i32 tr, Contest* contest) {
  const i32 from = square(ff, fr);
  const auto& own = pos->pieceBits[sideindex(side)];
  const std::uint64_t diagonalSliders = own[bishop] | own[queen];
  const std::uint64_t straightSliders = own[rook] | own[queen];
  for (i32 line = 0; line < 4; line++) {
    bool diagonal = line < 2;
    // Either end of an offer is an own slider of the line's kind.
    if (skipping &&
        (lineBits.bits[from][line] & (diagonal ? diagonalSliders : straightSliders)) == 0)
      continue;
    if (lineskipped(line, ff, fr, tf, tr)) continue;
    Hit a = firstpiece(pos, occupied, ff, fr, lineRays[line][0]);
    if (a.code == 0) continue;
    i32 aOwn = side * a.code;
    if (aOwn < 0) {
      Hit b = firstpiece(pos, occupied, ff, fr, lineRays[line][1]);
      if (lineslider(side * b.code, diagonal))
        contest->offer(targetvalue(a.code, b.code), a.file, a.rank);
    } else if (lineslider(aOwn, diagonal)) {
      Hit b = firstpiece(pos, occupied, ff, fr, lineRays[line][1]);
      if (side * b.code < 0) contest->offer(targetvalue(b.code, a.code), b.file, b.rank);
    }
  }
}

void offersquare(const Position* pos, i32 side, i32 file, i32 rank, i32 attackerCode,
                 Contest* contest) {
  if (!onboard(file, rank)) return;
  i32 code = pos->at(file, rank);
  if (side * code < 0) contest->offer(targetvalue(code, attackerCode), file, rank);
}

template <bool skipping>
void directattacks(const Position* pos, std::uint64_t occupied, i32 side, i32 tf, i32 tr,
                   Contest* contest) {
  i32 code = pos->at(tf, tr);
  const i32 to = square(tf, tr);
  const std::uint64_t theirs = pos->pieceBits[sideindex(-side)][0];
  i32 firstRay = 0;
  i32 lastRay = -1;
  switch (side * code) {
    case pawn:
      offersquare(pos, side, tf + 1, tr + side, code, contest);
      offersquare(pos, side, tf - 1, tr + side, code, contest);
      return;
    case knight:
      if (skipping && (stepAttacks.knight[to] & theirs) == 0) return;
      for (const auto& step : knightSteps)
        offersquare(pos, side, tf + step.file, tr + step.rank, code, contest);
      return;
    case bishop:
      lastRay = 3;
      break;
    case rook:
      firstRay = 4;
      lastRay = 7;
      break;
    case queen:
      lastRay = 7;
      break;
    default:
      return;  // the king attacks nothing here; castling is its move alone
  }
  for (i32 ray = firstRay; ray <= lastRay; ray++) {
    if (skipping && (squareReach.rayBits[to][pieceRays[ray]] & theirs) == 0) continue;
    Hit hit = firstpiece(pos, occupied, tf, tr, pieceRays[ray]);
    if (side * hit.code < 0) contest->offer(targetvalue(hit.code, code), hit.file, hit.rank);
  }
}

}  // namespace

i32 analysemove(const Position* pos, i32 side, i32 fromFile, i32 fromRank, i32 toFile,
                i32 toRank) {
  Contest discovered;
  Contest direct;
  const std::uint64_t occupied = occupiedbits(pos);
  assert(occupied == occupancy(pos));
  discoveredattacks<true>(pos, occupied, side, fromFile, fromRank, toFile, toRank, &discovered);
  directattacks<true>(pos, occupied, side, toFile, toRank, &direct);
#ifndef NDEBUG
  Contest discoveredSlow;
  Contest directSlow;
  discoveredattacks<false>(pos, occupied, side, fromFile, fromRank, toFile, toRank,
                           &discoveredSlow);
  directattacks<false>(pos, occupied, side, toFile, toRank, &directSlow);
  assert(discovered.best == discoveredSlow.best && discovered.runnerUp == discoveredSlow.runnerUp);
  assert(direct.best == directSlow.best && direct.runnerUp == directSlow.runnerUp);
#endif

  moveTargets.firstTarget = discovered.best;
  moveTargets.secondTarget = direct.best;
  if (discovered.runnerUp.value >= direct.runnerUp.value) {
    moveTargets.thirdTarget = discovered.runnerUp;
    moveTargets.thirdTarget.value = -discovered.runnerUp.value;
  } else {
    moveTargets.thirdTarget = direct.runnerUp;
  }

  i32 best = direct.best.value > discovered.best.value ? direct.best.value : discovered.best.value;
  if (best == 0) return attacksNothing;
  return best >= kingTargetValue ? attacksKing : attacksPiece;
}

}  // namespace talvik
