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

// Each listed piece in the listing's order.
template <typename Visit>
void eachlisted(const PieceListing& listing, Visit visit) {
  std::size_t at = 0;
  for (i32 si = 0; si < 2; ++si, ++at) {
    const i32 side = si == 1 ? white : black;
    for (; listing[at] != -1; at += 2) {
      const i32 type = piecetype(listing[at + 1]);
      if (type != 0) visit(static_cast<i32>(listing[at]), side, type);
    }
  }
}

// The number on every square plus one.
SquareCounts plusone(SquareCounts counts) {
  std::uint64_t carry = ~std::uint64_t{0};
  for (i32 k = 0; k < squareCountBits && carry != 0; ++k) {
    const std::uint64_t next = counts.bit[k] & carry;
    counts.bit[k] ^= carry;
    carry = next;
  }
  assert(carry == 0);
  return counts;
}

// The squares where the number in a is greater than the one in b, and
// where it is less.
struct Comparison {
  std::uint64_t greater;
  std::uint64_t less;
};
Comparison compare(const SquareCounts& a, const SquareCounts& b) {
  Comparison c{0, 0};
  std::uint64_t equal = ~std::uint64_t{0};
  for (i32 k = squareCountBits - 1; k >= 0; --k) {
    c.greater |= equal & a.bit[k] & ~b.bit[k];
    c.less |= equal & b.bit[k] & ~a.bit[k];
    equal &= ~(a.bit[k] ^ b.bit[k]);
  }
  return c;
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

void playstep(EvalFrame* f, const PendingStep& step) {
  if (step.check) {
    kingcheck(f, step.sq, step.side, step.moves);
  } else {
    threatstep(f, step.sq, step.side, step.value, step.moves);
  }
}

void secondpassof(EvalFrame* f, i32 sq, i32 side, i32 type) {
  if (type == pawn) {
    pawnsecondpass(f, sq, side);
  } else if (type == king) {
    kingsecondpass(f, sq, side);
  } else {
    piecesecondpass(f, sq, side, type);
  }
}

}  // namespace

// The second pass kind by kind over the piece sets: every rule of a piece
// adds up into its own score and the sides' totals, so only the pending
// steps keep the order of the listing. They are played in it at the end.
void secondpass(EvalFrame* f, const PieceListing& listing) {
  for (i32 si = 0; si < 2; ++si) {
    const i32 side = si == 1 ? white : black;
    const std::uint64_t(&of)[7] = f->listed[si];
    pawnssecondpass(f, side);
    piecessecondpass(f, side);
    for (std::uint64_t kings = of[king]; kings != 0; kings &= kings - 1)
      kingsecondpass(f, __builtin_ctzll(kings), side);
  }
  const i32 count = f->pendingCount;
  // A step of the side not to move only adds to the totals and keeps a
  // largest: it may be played at any time. The others keep the order.
  i32 ordered = 0;
  for (i32 i = 0; i < count; ++i)
    ordered += f->pending[i].check || f->pending[i].side == f->sideToMove ? 1 : 0;
  if (ordered >= 2) {
    // Each pending square's place in the listing; sorted by it (few steps).
    std::int8_t place[64];
    std::size_t at = 0;
    for (i32 si = 0; si < 2; ++si, ++at)
      for (; listing[at] != -1; at += 2) place[listing[at]] = static_cast<std::int8_t>(at);
    PendingStep* steps = f->pending;
    for (i32 i = 1; i < count; ++i) {
      const PendingStep step = steps[i];
      i32 j = i;
      for (; j > 0 && place[steps[j - 1].sq] > place[step.sq]; --j) steps[j] = steps[j - 1];
      steps[j] = step;
    }
  }
#ifndef NDEBUG
  const ThreatRecord threat = f->threat;
  i32 terms[termCount][2];
  std::copy(&f->termScore[0][0], &f->termScore[0][0] + 2 * termCount, &terms[0][0]);
  const EvalState state = evalState;
#endif
  for (i32 i = 0; i < count; ++i) playstep(f, f->pending[i]);
#ifndef NDEBUG
  // The slow way: the steps played as the listing meets their pieces.
  EvalFrame inOrder = *f;
  const EvalState fast = evalState;
  inOrder.threat = threat;
  std::copy(&terms[0][0], &terms[0][0] + 2 * termCount, &inOrder.termScore[0][0]);
  evalState = state;
  eachlisted(listing, [&](i32 sq, i32, i32) {
    for (i32 i = 0; i < count; ++i)
      if (f->pending[i].sq == sq) playstep(&inOrder, f->pending[i]);
  });
  assert(samesecondpass(f, &inOrder));
  assert(evalState.positionalScore[0] == fast.positionalScore[0] &&
         evalState.positionalScore[1] == fast.positionalScore[1]);
  evalState = fast;
#endif
}

// The slow way of secondpass: the listing's order, each piece's pending
// step played as soon as its pass is done.
void secondpassinorder(EvalFrame* f, const PieceListing& listing) {
  eachlisted(listing, [f](i32 sq, i32 s, i32 type) {
    secondpassof(f, sq, s, type);
    for (i32 i = 0; i < f->pendingCount; ++i) playstep(f, f->pending[i]);
    f->pendingCount = 0;
  });
}

bool samesecondpass(const EvalFrame* a, const EvalFrame* b) {
  for (i32 sq = 0; sq < 64; ++sq)
    if (a->pieceScore[sq] != b->pieceScore[sq]) return false;
  for (i32 term = 0; term < termCount; ++term)
    if (a->termScore[term][0] != b->termScore[term][0] ||
        a->termScore[term][1] != b->termScore[term][1])
      return false;
  return a->threat.moverThreat == b->threat.moverThreat &&
         a->threat.moverThreat2 == b->threat.moverThreat2 &&
         a->threat.moverThreatSquare == b->threat.moverThreatSquare &&
         a->threat.opponentThreat == b->threat.opponentThreat;
}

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
  std::fill(std::begin(f->pieceScore), std::end(f->pieceScore), 0);
  f->maps = AttackMaps{};
  f->metNonPawnPiece = 0;
  f->pawnPhase = 0;
  f->kingWeight = 0;
  f->threat = ThreatRecord{0, 0, 0, 0};
  f->pendingCount = 0;
  for (auto& term : f->termScore) term[0] = term[1] = 0;
  evalState.positionalScore[0] = 0;
  evalState.positionalScore[1] = 0;
}

void resetsquaremaps(SquareMaps* maps) {
  std::fill(std::begin(maps->attackBalance), std::end(maps->attackBalance), 0);
  for (auto& cheapest : maps->cheapestAttacker) cheapest[0] = cheapest[1] = none;
  std::fill(std::begin(maps->pinnedFlag), std::end(maps->pinnedFlag), 0);
}

void settlemaps(AttackMaps* maps) {
  const Comparison whiteBlack = compare(maps->count[1], maps->count[0]);
  maps->lead[1][0] = ~whiteBlack.less;
  maps->lead[1][1] = whiteBlack.greater;
  maps->lead[0][0] = ~whiteBlack.greater;
  maps->lead[0][1] = whiteBlack.less;
  for (i32 si = 0; si < 2; ++si) {
    maps->lead[si][2] = compare(maps->count[si], plusone(maps->count[1 - si])).greater;
    std::uint64_t below = 0;
    for (i32 c = 0; c < attackClassCount; ++c) {
      maps->cheaper[si][c] = below;
      below |= maps->byClass[si][c];
    }
    maps->attacked[si] = below;
  }
}

i32 attackbalance(const EvalFrame* f, i32 sq) {
  i32 balance = 0;
  for (i32 k = 0; k < squareCountBits; ++k) {
    balance += static_cast<i32>(f->maps.count[1].bit[k] >> sq & 1) << k;
    balance -= static_cast<i32>(f->maps.count[0].bit[k] >> sq & 1) << k;
  }
  return balance;
}

bool sameframe(const EvalFrame* fast, const EvalFrame* slow, const SquareMaps* walked) {
  for (i32 sq = 0; sq < 64; ++sq)
    if (fast->pieceScore[sq] != slow->pieceScore[sq] ||
        attackbalance(fast, sq) != walked->attackBalance[sq] ||
        cheapestattacker(fast, sq, 0) != walked->cheapestAttacker[sq][0] ||
        cheapestattacker(fast, sq, 1) != walked->cheapestAttacker[sq][1] ||
        (pinnedat(fast, sq) ? 1 : 0) != walked->pinnedFlag[sq])
      return false;
  for (i32 term = 0; term < termCount; ++term)
    if (fast->termScore[term][0] != slow->termScore[term][0] ||
        fast->termScore[term][1] != slow->termScore[term][1])
      return false;
  return fast->metNonPawnPiece == slow->metNonPawnPiece;
}

bool samesettled(const EvalFrame* f, const SquareMaps* walked) {
  for (i32 sq = 0; sq < 64; ++sq) {
    for (i32 si = 0; si < 2; ++si) {
      const i32 lead = (si == 1 ? 1 : -1) * walked->attackBalance[sq];
      for (i32 k = 0; k < 3; ++k)
        if (leads(f, sq, si, k) != (lead >= k)) return false;
      const i32 cheapest = walked->cheapestAttacker[sq][si];
      if (insquares(f->maps.attacked[si], sq) != (cheapest != none)) return false;
      for (i32 c = 0; c < attackClassCount; ++c)
        if (insquares(f->maps.cheaper[si][c], sq) != (cheapest < classValue[c])) return false;
    }
  }
  return true;
}

#ifndef NDEBUG
namespace {

// The slow way of the listing's sets: each listed piece entered by its code.
PieceSets listedsetsbycode(const Position* pos, const PieceList* lists) {
  PieceSets sets{};
  for (i32 si = 0; si < 2; ++si) {
    const i32 side = si == 1 ? white : black;
    std::uint64_t(&of)[7] = sets.of[si];
    for (i32 entry = lists->count(si); entry >= 1; --entry) {
      const i32 file = lists->file(si, entry);
      if (file == -1) continue;
      const i32 sq = square(file, lists->rank(si, entry));
      const i32 code = (*pos)[sq];
      assert(code * side > 0);
      of[code * side] |= std::uint64_t{1} << sq;
    }
    // An entry on an empty square (never set up) stays out of the sets.
    of[0] = of[1] | of[2] | of[3] | of[4] | of[5] | of[6];
  }
  return sets;
}

}  // namespace
#endif

void listpieces(const Position* pos, const PieceList* lists, PieceListing* listing,
                PieceSets* sets) {
  std::size_t at = 0;
  for (i32 si = 0; si < 2; ++si) {
    std::uint64_t squares = 0;
    for (i32 entry = lists->count(si); entry >= 1; --entry) {
      const i32 file = lists->file(si, entry);
      if (file == -1) continue;
      const i32 sq = square(file, lists->rank(si, entry));
      (*listing)[at++] = static_cast<std::int8_t>(sq);
      (*listing)[at++] = static_cast<std::int8_t>((*pos)[sq]);
      squares |= std::uint64_t{1} << sq;
    }
    (*listing)[at++] = -1;
    // Every listed piece belongs to its list's side, so the board's piece
    // sets of that side cut to the listed squares are the listing's sets
    // (an entry on an empty square, never set up, stays out of them).
    std::uint64_t(&of)[7] = sets->of[si];
    for (i32 type = 1; type < 7; ++type) of[type] = pos->pieceBits[si][type] & squares;
    of[0] = pos->pieceBits[si][0] & squares;
  }
#ifndef NDEBUG
  const PieceSets slow = listedsetsbycode(pos, lists);
  for (i32 si = 0; si < 2; ++si)
    for (i32 type = 0; type < 7; ++type) assert(sets->of[si][type] == slow.of[si][type]);
#endif
}

void fullevaluate(Position* pos, const PieceList* lists, i32 side) {
  PieceListing listing;
  PieceSets sets;
  listpieces(pos, lists, &listing, &sets);
  fullevaluatelisted(pos, lists, side, listing, sets);
}

void fullevaluatelisted(Position* pos, const PieceList* lists, i32 side,
                        const PieceListing& listing, const PieceSets& sets) {
  EvalFrame* f = &evalFrame;
  resetframe(f, pos, lists, side);
  for (i32 si = 0; si < 2; ++si)
    for (i32 type = 0; type < 7; ++type) f->listed[si][type] = sets.of[si][type];
  assert((f->listed[0][0] | f->listed[1][0]) == f->occupied);
#ifndef NDEBUG
  EvalFrame slow = *f;
  SquareMaps walked;
  resetsquaremaps(&walked);
  eachlisted(listing,
             [&](i32 sq, i32 s, i32 type) { firstpasspiecebywalk(&slow, &walked, sq, s, type); });
#endif
  firstpass(f);
  assert(sameframe(f, &slow, &walked));
  settlemaps(&f->maps);
  assert(samesettled(f, &walked));
  setpassweights(f);
  secondpass(f, listing);
  resolvethreats(f);
}

}  // namespace talvik
