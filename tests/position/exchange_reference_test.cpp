// The exchange on every square against the plain version it was sped up
// from, which rescans every ray and knight square and tests the king from
// scratch at every capture: over every EPD position and every position one
// move later, for every piece of either side, with and without the legality
// test.
#include <gtest/gtest.h>

#include <string>

#include "board.h"
#include "position/analysis.h"
#include "position/shortcuts.h"

namespace talvik::test {
namespace reference {

namespace {

// No capturer found yet: above every piece type.
constexpr i32 noCapturer = 7;
// A pawn taking on its last rank becomes a queen: it gains the queen's value
// less its own.
constexpr i32 promotionGain = pieceValue[queen] - pieceValue[pawn];
// Each capture takes one piece off the board; besides the target at most 31
// pieces can take part.
constexpr i32 maxCaptures = 32;

// Knight squares around the target as (file, rank) offsets, in search order.
constexpr i32 knightSteps[8][2] = {{-1, 2}, {-1, -2}, {1, 2},   {1, -2},
                                   {2, -1}, {2, 1},   {-2, -1}, {-2, 1}};
// Diagonal rays from the target [ray][file step, rank step].
constexpr i32 diagonalRays[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
// Rank and file rays from the target [ray][file step, rank step].
constexpr i32 straightRays[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

constexpr bool onboard(i32 file, i32 rank) {
  return file >= 0 && file < 8 && rank >= 0 && rank < 8;
}

struct Capturer {
  i32 type = noCapturer;
  i32 file = -1;
  i32 rank = -1;
};

// With the candidate lifted off, is its own king still safe? Always true
// outside legality mode.
bool passes(Position* pos, i32 side, i32 file, i32 rank, i32 legal) {
  if (!legal) return true;
  i32 code = pos->at(file, rank);
  putsquare(pos, square(file, rank), 0);
  bool safe = safesquare(pos, side, -1, 0) == 1;
  putsquare(pos, square(file, rank), code);
  return safe;
}

void findknight(Position* pos, i32 side, i32 tf, i32 tr, i32 legal, Capturer* best) {
  for (const auto& step : knightSteps) {
    i32 file = tf + step[0];
    i32 rank = tr + step[1];
    if (!onboard(file, rank) || side * pos->at(file, rank) != knight) continue;
    if (passes(pos, side, file, rank, legal)) {
      *best = {knight, file, rank};
      return;
    }
  }
}

void findslider(Position* pos, i32 side, i32 tf, i32 tr, i32 legal, const i32 (*rays)[2],
                bool diagonal, Capturer* best) {
  // A pawn captures onto the target from the rank behind it, seen from its side.
  i32 pawnRankStep = -side;
  for (i32 ray = 0; ray < 4; ray++) {
    i32 df = rays[ray][0];
    i32 dr = rays[ray][1];
    i32 file = tf + df;
    i32 rank = tr + dr;
    while (onboard(file, rank) && pos->at(file, rank) == 0) {
      file += df;
      rank += dr;
    }
    if (!onboard(file, rank)) continue;
    i32 type = side * pos->at(file, rank);
    bool reaches;
    if (diagonal) {
      bool adjacentPawn = type == pawn && dr == pawnRankStep && file == tf + df;
      reaches = type == queen || type == bishop || adjacentPawn;
    } else {
      reaches = type == queen || type == rook;
    }
    if (reaches && type < best->type && passes(pos, side, file, rank, legal))
      *best = {type, file, rank};
  }
}

void findking(Position* pos, i32 side, i32 tf, i32 tr, Capturer* best) {
  i32 kf = pos->kingfile(side);
  i32 kr = pos->kingrank(side);
  i32 fileGap = kf > tf ? kf - tf : tf - kf;
  i32 rankGap = kr > tr ? kr - tr : tr - kr;
  if (fileGap > 1 || rankGap > 1) return;
  i32 code = pos->at(kf, kr);
  putsquare(pos, square(kf, kr), 0);
  bool safe = safesquare(pos, side, tf, tr) == 1;
  putsquare(pos, square(kf, kr), code);
  if (safe) *best = {king, kf, kr};
}

// Side's cheapest piece that may capture on the target, which holds side's
// marker. In legality mode a side in check may capture only with its king.
Capturer findcapturer(Position* pos, i32 side, i32 tf, i32 tr, i32 legal) {
  Capturer best;
  if (!legal || safesquare(pos, side, -1, 0) == 1) {
    findknight(pos, side, tf, tr, legal, &best);
    findslider(pos, side, tf, tr, legal, diagonalRays, true, &best);
    findslider(pos, side, tf, tr, legal, straightRays, false, &best);
  }
  if (best.type == noCapturer) findking(pos, side, tf, tr, &best);
  return best;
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

}  // namespace

i32 plainexchangevalue(i32 side, Position* pos, i32 file, i32 rank, i32 legal) {
  struct Removed {
    i32 file;
    i32 rank;
    i32 code;
  };
  Removed restore[maxCaptures + 1];
  i32 swapList[maxCaptures + 1];
  i32 captures = 0;

  restore[0] = {file, rank, pos->at(file, rank)};
  // Callers always aim at a piece of -side; anything else gives nothing to
  // win rather than a read outside pieceValue.
  i32 victim = -side * pos->at(file, rank);
  if (victim < 0) victim = 0;
  i32 balance = 0;
  swapList[0] = 0;

  for (i32 s = side;; s = -s) {
    // The marker stands for s's capturer once it has taken: it blocks lines
    // through the target for the king-safety tests.
    putsquare(pos, square(file, rank), s);
    Capturer capturer = findcapturer(pos, s, file, rank, legal);
    if (capturer.type == noCapturer) break;
    assert(captures < maxCaptures);

    restore[captures + 1] = {capturer.file, capturer.rank, pos->at(capturer.file, capturer.rank)};
    putsquare(pos, square(capturer.file, capturer.rank), 0);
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

}  // namespace reference

namespace {

// Returns the number of squares compared.
int compareallsquares(Board* b) {
  int compared = 0;
  const bool kingssafe =
      safesquare(&b->pos, white, -1, 0) == 1 && safesquare(&b->pos, black, -1, 0) == 1;
  for (i32 sq = 0; sq < 64; ++sq) {
    const i32 code = b->pos[sq];
    if (code == 0) continue;
    const i32 capturer = code > 0 ? black : white;
    for (i32 legal : {0, 1}) {
      const Position before = b->pos;
      const i32 expected = reference::plainexchangevalue(capturer, &b->pos, sq / 8, sq % 8, legal);
      EXPECT_EQ(exchangevalue(capturer, &b->pos, sq / 8, sq % 8, legal), expected)
          << "square " << sq << " legal " << legal;
      EXPECT_EQ(b->pos, before);
      ++compared;
      // With neither king attacked, the variant that spares the first
      // attack tests agrees too.
      if (legal && kingssafe) {
        EXPECT_EQ(exchangewithkingssafe(capturer, &b->pos, sq / 8, sq % 8), expected)
            << "square " << sq << " with both kings safe";
      }
    }
  }
  return compared;
}

TEST(ExchangeAgainstPlain, EveryPieceOfTheTestPositions) {
  int compared = 0;
  foreachtestposition([&compared](Board* b) { compared += compareallsquares(b); });
  EXPECT_GT(compared, 100000);
}

}  // namespace
}  // namespace talvik::test
