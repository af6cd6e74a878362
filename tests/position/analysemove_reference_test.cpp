// What a move attacks, against the plain version it was sped up from, which
// walks every ray square by square: over every EPD position and every
// position one move later, for every legal move, the result and all three
// target records.
#include <gtest/gtest.h>

#include <string>

#include "board.h"
#include "position/analysis.h"

namespace talvik::test {
namespace reference {

MoveTargets plainTargets;

namespace {

constexpr TargetRecord noTarget = {0, -1, -1};

// Knight steps as (file, rank) offsets, in the order candidates are met.
constexpr i32 knightSteps[8][2] = {{-1, 2}, {-1, -2}, {1, 2},   {1, -2},
                                   {2, -1}, {2, 1},   {-2, -1}, {-2, 1}};
// Rays of the moved piece: the bishop's four, then the rook's four
// [ray][file step, rank step]; a queen walks all eight.
constexpr i32 pieceRays[8][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1},
                                 {1, 0}, {0, -1}, {-1, 0},  {0, 1}};

// Lines through the from-square, each as its first direction A; the second
// direction B is the opposite one. [line][file step, rank step]
constexpr i32 lineSteps[4][2] = {{1, 1}, {1, -1}, {1, 0}, {0, 1}};

constexpr bool onboard(i32 file, i32 rank) {
  return file >= 0 && file < 8 && rank >= 0 && rank < 8;
}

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

Hit firstpiece(const Position* pos, i32 file, i32 rank, i32 df, i32 dr) {
  for (file += df, rank += dr; onboard(file, rank); file += df, rank += dr) {
    i32 code = pos->at(file, rank);
    if (code != 0) return {file, rank, code};
  }
  return {-1, -1, 0};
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

void discoveredattacks(const Position* pos, i32 side, i32 ff, i32 fr, i32 tf, i32 tr,
                       Contest* contest) {
  for (i32 line = 0; line < 4; line++) {
    if (lineskipped(line, ff, fr, tf, tr)) continue;
    bool diagonal = line < 2;
    i32 df = lineSteps[line][0];
    i32 dr = lineSteps[line][1];
    Hit a = firstpiece(pos, ff, fr, df, dr);
    if (a.code == 0) continue;
    i32 aOwn = side * a.code;
    if (aOwn < 0) {
      Hit b = firstpiece(pos, ff, fr, -df, -dr);
      if (lineslider(side * b.code, diagonal))
        contest->offer(targetvalue(a.code, b.code), a.file, a.rank);
    } else if (lineslider(aOwn, diagonal)) {
      Hit b = firstpiece(pos, ff, fr, -df, -dr);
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

void directattacks(const Position* pos, i32 side, i32 tf, i32 tr, Contest* contest) {
  i32 code = pos->at(tf, tr);
  i32 firstRay = 0;
  i32 lastRay = -1;
  switch (side * code) {
    case pawn:
      offersquare(pos, side, tf + 1, tr + side, code, contest);
      offersquare(pos, side, tf - 1, tr + side, code, contest);
      return;
    case knight:
      for (const auto& step : knightSteps)
        offersquare(pos, side, tf + step[0], tr + step[1], code, contest);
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
    Hit hit = firstpiece(pos, tf, tr, pieceRays[ray][0], pieceRays[ray][1]);
    if (side * hit.code < 0) contest->offer(targetvalue(hit.code, code), hit.file, hit.rank);
  }
}

}  // namespace

i32 plainanalysemove(const Position* pos, i32 side, i32 fromFile, i32 fromRank, i32 toFile,
                     i32 toRank) {
  Contest discovered;
  Contest direct;
  discoveredattacks(pos, side, fromFile, fromRank, toFile, toRank, &discovered);
  directattacks(pos, side, toFile, toRank, &direct);

  plainTargets.firstTarget = discovered.best;
  plainTargets.secondTarget = direct.best;
  if (discovered.runnerUp.value >= direct.runnerUp.value) {
    plainTargets.thirdTarget = discovered.runnerUp;
    plainTargets.thirdTarget.value = -discovered.runnerUp.value;
  } else {
    plainTargets.thirdTarget = direct.runnerUp;
  }

  i32 best = direct.best.value > discovered.best.value ? direct.best.value : discovered.best.value;
  if (best == 0) return attacksNothing;
  return best >= kingTargetValue ? attacksKing : attacksPiece;
}

}  // namespace reference

namespace {

void comparemoves(Board* b) {
  MoveList legal;
  const i32 last = legalmoves(b->side, &legal, &b->pos, 0);
  for (i32 i = 0; i <= last; ++i) {
    const Move& m = legal[i];
    MoveUndo undo;
    HashKey key = b->key;
    Material material = b->material;
    playmove(&m, b->side, &key, &material, &b->pos, &b->lists, &b->map, &undo);
    const i32 expected =
        reference::plainanalysemove(&b->pos, b->side, m.fromFile, m.fromRank, m.toFile, m.toRank);
    EXPECT_EQ(analysemove(&b->pos, b->side, m.fromFile, m.fromRank, m.toFile, m.toRank), expected)
        << text(m);
    EXPECT_EQ(moveTargets.firstTarget, reference::plainTargets.firstTarget) << text(m);
    EXPECT_EQ(moveTargets.secondTarget, reference::plainTargets.secondTarget) << text(m);
    EXPECT_EQ(moveTargets.thirdTarget, reference::plainTargets.thirdTarget) << text(m);
    takeback(&m, b->side, &b->pos, &b->lists, &b->map, &undo);
  }
}

TEST(AnalyseMoveAgainstPlain, EveryMoveOfTheTestPositions) { foreachtestposition(comparemoves); }

}  // namespace
}  // namespace talvik::test
