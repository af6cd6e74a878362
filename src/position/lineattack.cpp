// One line of the attack test, and the legality and check tests of a move
// built on it.
#include <cassert>

#include "position/raytables.h"
#include "position/shortcuts.h"

namespace talvik {

namespace {

i32 abs32(i32 x) { return x < 0 ? -x : x; }

// Board indexes are file * 8 + rank: 6 and 21 are (0, 6) and (2, 5), gaps of 2 and 1, a knight's
// step.
bool knightgap(i32 a, i32 b) {
  const i32 df = abs32(a / 8 - b / 8);
  const i32 dr = abs32(a % 8 - b % 8);
  return (df == 1 && dr == 2) || (df == 2 && dr == 1);
}

i32 kingsquare(const Position* pos, i32 side) {
  return square(pos->kingfile(side), pos->kingrank(side));
}

}  // namespace

i32 lineattacked(const Position* pos, i32 side, i32 from, i32 through) {
  const i32 ray = squareReach.rayTowards[from][through];
  // Squares on no common line cannot open or block one another's lines, so the answer is 0.
  if (ray == noRay) return 0;
  const bool attacked = rayattacks(pos, side, from, ray);
  assert(attacked == rayattacksbywalk(pos, side, from, ray));
  return attacked ? 1 : 0;
}

// Tests only the line through emptied, so the king must not be attacked from elsewhere; the
// assertion compares this with the full test.
i32 openedlinesafe(const Position* pos, i32 side, i32 emptied) {
  const i32 safe = 1 - lineattacked(pos, side, kingsquare(pos, side), emptied);
  assert(safe == safesquare(pos, side, -1, 0));
  return safe;
}

i32 checkaftermove(const Position* pos, i32 side, const Move* move) {
  const i32 target = kingsquare(pos, -side);
  const i32 to = square(move->toFile, move->toRank);
  const i32 from = square(move->fromFile, move->fromRank);
  // The move is already on the board, so a promotion to knight counts. The line through to finds a
  // direct check, the one through from an uncovered one.
  const bool check = (side * pos->slot[to] == knight && knightgap(target, to)) ||
                     lineattacked(pos, -side, target, to) != 0 ||
                     lineattacked(pos, -side, target, from) != 0;
  assert(check == (safesquare(pos, -side, -1, 0) == 0));
  return check ? 1 : 0;
}

}  // namespace talvik
