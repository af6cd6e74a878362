// Second pass for knights, bishops, rooks and queens: safe moves and their
// mobility, the defence bonus, and the threat step of an attacked piece.
#include <initializer_list>

#include "eval/frame.h"

namespace talvik {

namespace {

// Mobility by the number of safe moves found before this one.
constexpr i32 knightMobility[8] = {170, 60, 40, 20, 20, 15, 5, 5};
constexpr i32 bishopMobility[13] = {170, 50, 30, 10, 10, 4, 4, 4, 4, 2, 2, 2, 2};
constexpr i32 rookMobility[14] = {200, 90, 30, 20, 10, 10, 4, 4, 4, 4, 2, 2, 2, 2};
constexpr i32 queenMobility[7] = {90, 25, 10, 5, 1, 1, 1};  // restarts for each line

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
  if (xrayValue < net || p.side * p.f->attackBalance[t] - xray <= 0) return net <= 0;
  return net <= p.f->cheapestAttacker[t][1 - p.si];
}

i32 knightmobility(const Mover& p) {
  const i32 file = p.sq / 8;
  const i32 rank = p.sq % 8;
  i32 moves = 0;
  for (const Step& step : knightSteps) {
    if (!onboard(file + step.file, rank + step.rank)) continue;
    const i32 t = square(file + step.file, rank + step.rank);
    if (p.side * (*p.f->pos)[t] >= 1 || !safemove(p, t, none)) continue;
    addpiecescore(p.f, p.sq, p.si, termMobility, knightMobility[moves]);
    ++moves;
  }
  return moves;
}

// Safe moves along the ray, scored from mobility[*moves] on.
void slidermoves(const Mover& p, i32 ray, const i32* mobility, i32* moves) {
  const i32 xrayValue = framelineattacker(p.f, p.sq, oppositeray(ray), p.side);
  const i32 delta = squareReach.rayDelta[ray];
  for (i32 left = squareReach.rayLength[p.sq][ray], t = p.sq + delta; left > 0;
       --left, t += delta) {
    const i32 code = (*p.f->pos)[t];
    if (p.side * code < 1 && safemove(p, t, xrayValue)) {
      addpiecescore(p.f, p.sq, p.si, termMobility, mobility[*moves]);
      ++*moves;
    }
    if (code != 0) break;
  }
}

void linemoves(const Mover& p, i32 line, const i32* mobility, i32* moves) {
  slidermoves(p, line, mobility, moves);
  slidermoves(p, oppositeray(line), mobility, moves);
}

i32 slidermobility(const Mover& p, i32 type) {
  i32 moves = 0;
  if (type == bishop) {
    for (const i32 line : diagonalLine) linemoves(p, line, bishopMobility, &moves);
  } else if (type == rook) {
    for (const i32 line : straightLine) linemoves(p, line, rookMobility, &moves);
  } else {
    // The queen's index restarts for each of its four lines.
    for (const i32 line : {diagonalLine[0], diagonalLine[1], straightLine[0], straightLine[1]}) {
      i32 lineMoves = 0;
      linemoves(p, line, queenMobility, &lineMoves);
      moves += lineMoves;
    }
  }
  return moves;
}

}  // namespace

// The defence bonus for each defender value that is a whole number of
// pawns, as the division gives it: [type - 1][defender / pawn value]. Every
// defender is a piece, so the division is only a fallback.
constexpr i32 pawnUnits = pieceValue[pawn];
constexpr i32 maxDefenderUnits = pieceValue[king] / pawnUnits;
struct DefenceQuotients {
  i32 value[5][maxDefenderUnits + 1];
};
constexpr DefenceQuotients defenceQuotients = [] {
  DefenceQuotients q{};
  for (i32 t = 0; t < 5; ++t)
    for (i32 units = 1; units <= maxDefenderUnits; ++units)
      q.value[t][units] = defenceBonusTable[t] * defenceScale / (units * pawnUnits);
  return q;
}();

void defencebonus(EvalFrame* f, i32 sq, i32 si, i32 type) {
  const i32 defender = f->cheapestAttacker[sq][si];
  if (defender == none) return;
  const i32 units = defender / pawnUnits;
  const i32 bonus = defender % pawnUnits == 0 && units >= 1 && units <= maxDefenderUnits
                        ? defenceQuotients.value[type - 1][units]
                        : defenceBonusTable[type - 1] * defenceScale / defender;
  addpiecescore(f, sq, si, termDefence, bonus);
}

void piecesecondpass(EvalFrame* f, i32 sq, i32 side, i32 type) {
  const i32 si = sideindex(side);
  const Mover p{f, sq, side, si, pieceValue[type]};
  const i32 moves = type == knight ? knightmobility(p) : slidermobility(p, type);
  defencebonus(f, sq, si, type);
  if (f->cheapestAttacker[sq][1 - si] != none) threatstep(f, sq, side, p.value, moves);
  evalState.positionalScore[si] += f->pieceScore[sq];
}

}  // namespace talvik
