// The frame of the full evaluation: both passes over the piece lists in their
// fixed order, the weights fixed between them, and the threat resolution.
#include "eval/frame.h"

#include <algorithm>
#include <cassert>
#include <iterator>

#include "position/occupancy.h"
#include "position/raytables.h"

namespace talvik {

constinit thread_local EvalFrame evalFrame{};

namespace {

// kingWeight = kingWeightBase - kingWeightPerPhase * gamePhase up to phase
// kingWeightLastPhase while pieces remain; a pawn ending has its own phase.
constexpr i32 kingWeightBase = 7;
constexpr i32 kingWeightPerPhase = 2;
constexpr i32 kingWeightLastPhase = 3;

void setpassweights(EvalFrame* f) {
  if (f->metNonPawnPiece) {
    f->pawnPhase = materialState.gamePhase;
    f->kingWeight = materialState.gamePhase <= kingWeightLastPhase
                        ? kingWeightBase - kingWeightPerPhase * materialState.gamePhase
                        : 0;
  } else {
    f->pawnPhase = pawnEndingPhase;
    f->kingWeight = 0;
  }
}

// Black's list first, then White's, each from its last entry down: the
// order decides which threat is recorded first.
template <typename Visit>
void eachpiece(const EvalFrame* f, Visit visit) {
  for (i32 si = 0; si < 2; ++si) {
    const i32 side = si == 1 ? white : black;
    for (i32 entry = f->lists->count(si); entry >= 1; --entry) {
      const i32 file = f->lists->file(si, entry);
      if (file == -1) continue;
      const i32 sq = square(file, f->lists->rank(si, entry));
      const i32 type = piecetype((*f->pos)[sq]);
      assert(type != 0 && (*f->pos)[sq] * side > 0);
      if (type == 0) continue;
      visit(sq, side, type);
    }
  }
}

#ifndef NDEBUG
// The slow way of framenextpiece: the board walked square by square.
i32 boardnextpiece(const Position* pos, i32 sq, i32 ray) {
  const i32 delta = squareReach.rayDelta[ray];
  for (i32 k = squareReach.rayLength[sq][ray], t = sq + delta; k > 0; --k, t += delta)
    if ((*pos)[t] != 0) return t;
  return -1;
}
#endif

}  // namespace

i32 framenextpiece(const EvalFrame* f, i32 sq, i32 ray) {
  assert(f->occupied == occupancy(f->pos));
  const i32 t = nearestonray(f->occupied, sq, ray);
  assert(t == boardnextpiece(f->pos, sq, ray));
  return t;
}

i32 framelineattacker(const EvalFrame* f, i32 sq, i32 ray, i32 side) {
  const i32 t = framenextpiece(f, sq, ray);
  if (t < 0) return none;
  const i32 code = (*f->pos)[t];
  if (code * side > 0) return none;
  const i32 type = piecetype(code);
  const bool moves = type == queen || type == (diagonalray(ray) ? bishop : rook);
  return moves ? pieceValue[type] : none;
}

void resetframe(EvalFrame* f, const Position* pos, const PieceList* lists, i32 sideToMove) {
  f->pos = pos;
  f->lists = lists;
  f->sideToMove = sideToMove;
  f->occupied = occupancy(pos);
  // One array at a time, so that each is cleared in wide stores.
  std::fill(std::begin(f->pieceScore), std::end(f->pieceScore), 0);
  std::fill(std::begin(f->attackBalance), std::end(f->attackBalance), 0);
  for (auto& cheapest : f->cheapestAttacker) cheapest[0] = cheapest[1] = none;
  std::fill(std::begin(f->pinnedFlag), std::end(f->pinnedFlag), 0);
  f->metNonPawnPiece = 0;
  f->pawnPhase = 0;
  f->kingWeight = 0;
  f->threat = ThreatRecord{0, 0, 0, 0};
  for (auto& term : f->termScore) term[0] = term[1] = 0;
  evalState.positionalScore[0] = 0;
  evalState.positionalScore[1] = 0;
}

bool sameframe(const EvalFrame* a, const EvalFrame* b) {
  for (i32 sq = 0; sq < 64; ++sq)
    if (a->pieceScore[sq] != b->pieceScore[sq] || a->attackBalance[sq] != b->attackBalance[sq] ||
        a->cheapestAttacker[sq][0] != b->cheapestAttacker[sq][0] ||
        a->cheapestAttacker[sq][1] != b->cheapestAttacker[sq][1] ||
        a->pinnedFlag[sq] != b->pinnedFlag[sq])
      return false;
  for (i32 term = 0; term < termCount; ++term)
    if (a->termScore[term][0] != b->termScore[term][0] ||
        a->termScore[term][1] != b->termScore[term][1])
      return false;
  return a->metNonPawnPiece == b->metNonPawnPiece;
}

void fullevaluate(Position* pos, const PieceList* lists, i32 side) {
  EvalFrame* f = &evalFrame;
  resetframe(f, pos, lists, side);
#ifndef NDEBUG
  EvalFrame slow = *f;
  eachpiece(&slow, [&slow](i32 sq, i32 s, i32 type) { firstpasspiecebywalk(&slow, sq, s, type); });
#endif
  eachpiece(f, [f](i32 sq, i32 s, i32 type) { firstpasspiece(f, sq, s, type); });
  assert(sameframe(f, &slow));
  setpassweights(f);
  eachpiece(f, [f](i32 sq, i32 s, i32 type) {
    if (type == pawn) {
      pawnsecondpass(f, sq, s);
    } else if (type == king) {
      kingsecondpass(f, sq, s);
    } else {
      piecesecondpass(f, sq, s, type);
    }
  });
  resolvethreats(f);
}

}  // namespace talvik
