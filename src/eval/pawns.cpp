// Second pass for pawns: freedom to advance and capture, links with
// neighbouring pawns, advancement, and once enough material is gone the
// path to promotion and the race of the kings.
#include <cassert>
#include <cstdint>
#include <initializer_list>

#include "eval/frame.h"
#include "position/bitboard.h"

namespace talvik {

namespace {

// passedPawnTable[relative rank - 1]; entry 6 is the step beyond the last rank.
constexpr i32 passedPawnTable[7] = {0, 30, 60, 90, 120, 150, 500};
// By the number of safe moves found before this one.
constexpr i32 pawnMobility[4] = {10, 5, 3, 3};

constexpr i32 frontSquareBonus = 30;
constexpr i32 blockedFrontSquareBonus = 15;
constexpr i32 protectedPawnBonus = 40;
constexpr i32 sideBySideBonus = 60;
constexpr i32 joiningBonus = 40;
constexpr i32 attackedPawnPenalty = 200;
constexpr i32 unstoppablePawnBonus = 4500;
constexpr i32 phaseWeightFactor = 4;   // w = 4 * pawnPhase
constexpr i32 firstRaceWalkPhase = 3;  // below it, advancement alone
constexpr i32 virtualRank = 8;         // relative rank of the step beyond the last rank
// Shares of passedPawnTable * w: the start of the path walk, a square where
// it ends, a blocked or contested square (3 / 32), advancement without a walk.
constexpr i32 pathStartDivisor = 4;
constexpr i32 pathEndDivisor = 8;
constexpr i32 pathBlockedShare = 3;
constexpr i32 pathBlockedDivisor = 32;
constexpr i32 pathWeightReduction = 4;  // w shrinks by this after a blocked square
constexpr i32 advancementDivisor = 8;
constexpr i32 passedPawnFactor = 2;  // outside the enemy king's square
constexpr i32 safeRaceDivisor = 2;   // pawn ending, king race won
constexpr i32 raceLossSpread = 2;    // with pieces left, a lost race costs less
constexpr i32 whiteStartRank = 1;
constexpr i32 blackStartRank = 6;

struct PawnContext {
  EvalFrame* f;
  i32 sq;
  i32 side;
  i32 si;
  i32 file;
  i32 rank;
  i32 front;       // the square ahead
  bool frontFree;  // empty and not held by the enemy
  i32 moves;       // safe moves
  i32 links;       // adjacent-file links
};

void add(const PawnContext& p, EvalTerm term, i32 amount) {
  addpiecescore(p.f, p.sq, p.si, term, amount);
}

// The squares ahead of a pawn: its front bonus and the score of its
// advances, their number, and whether its front is free.
struct FrontTerms {
  i32 front;
  i32 advance;
  i32 moves;
  bool free;

  friend constexpr bool operator==(const FrontTerms&, const FrontTerms&) = default;
};

#ifndef NDEBUG
bool held(const PawnContext& p, i32 t) { return leads(p.f, t, p.si, 0); }

// The slow way: the squares ahead read from the board.
FrontTerms frontbywalk(const PawnContext& p) {
  FrontTerms terms{0, 0, 0, false};
  const i32 code = (*p.f->pos)[p.front];
  if (piecetype(code) != pawn && held(p, p.front))
    terms.front = code == 0 ? frontSquareBonus : blockedFrontSquareBonus;
  terms.free = code == 0 && held(p, p.front);
  if (!terms.free) return terms;
  terms.moves = 1;
  terms.advance = pawnMobility[0];
  const i32 startRank = p.side == white ? whiteStartRank : blackStartRank;
  const i32 rank2 = p.rank + 2 * p.side;
  if (p.rank == startRank && p.f->pos->at(p.file, rank2) == 0 && held(p, square(p.file, rank2))) {
    terms.moves = 2;
    terms.advance += pawnMobility[1];
  }
  return terms;
}
#endif

// What the neighbouring files give a pawn: its captures (scored after its
// advances) and its links with own pawns.
struct NeighbourTerms {
  i32 capture;
  i32 link;
  i32 captures;
  i32 links;

  friend constexpr bool operator==(const NeighbourTerms&, const NeighbourTerms&) = default;
};

// What stands on the neighbouring files of a side's pawns, as sets of the
// pawns: [0] the file above the pawn's board index, [1] the one below. A
// pawn's link on a file is the first of: an own pawn diagonally behind
// (protect), beside it (beside), diagonally ahead while its front is free
// (join); capture holds an enemy piece diagonally ahead.
// Ahead of them: free, the front empty and held by the own side (not
// attacked more by the enemy); blocked, the front held and taken by a
// piece other than a pawn; twice, on the start rank, free, and the square
// beyond empty and held too.
struct NeighbourSets {
  std::uint64_t capture[2];
  std::uint64_t protect[2];
  std::uint64_t beside[2];  // and no protect
  std::uint64_t join[2];    // and neither of the above
  std::uint64_t free;
  std::uint64_t blocked;
  std::uint64_t twice;
};

constexpr std::uint64_t rankZero = 0x0101010101010101u;
constexpr std::uint64_t rankSeven = rankZero << 7;

// The squares q with q + 8 * df + dr in x, q's rank + dr on the board.
constexpr std::uint64_t squareswith(std::uint64_t x, i32 df, i32 dr) {
  const i32 d = 8 * df + dr;
  const std::uint64_t q = d > 0 ? x >> d : x << -d;
  return dr > 0 ? q & ~rankSeven : dr < 0 ? q & ~rankZero : q;
}

constexpr i32 bitat(std::uint64_t squares, i32 sq) { return static_cast<i32>(squares >> sq & 1); }

NeighbourSets neighboursets(const EvalFrame* f, i32 si, i32 side) {
  const std::uint64_t ownPawns = f->listed[si][pawn];
  const std::uint64_t enemies = f->listed[1 - si][0];
  NeighbourSets n{};
  for (i32 k = 0; k < 2; ++k) {
    const i32 df = k == 0 ? 1 : -1;
    n.capture[k] = squareswith(enemies, df, side);
    n.protect[k] = squareswith(ownPawns, df, -side);
    n.beside[k] = squareswith(ownPawns, df, 0) & ~n.protect[k];
    n.join[k] = squareswith(ownPawns, df, side) & ~n.protect[k] & ~n.beside[k];
  }
  const std::uint64_t held = f->maps.lead[si][0];
  const std::uint64_t emptyHeld = ~f->occupied & held;
  const std::uint64_t pawns = f->pos->pieceBits[0][pawn] | f->pos->pieceBits[1][pawn];
  n.free = squareswith(emptyHeld, 0, side);
  n.blocked = squareswith(f->occupied & ~pawns & held, 0, side);
  const std::uint64_t startRank = rankZero << (side == white ? whiteStartRank : blackStartRank);
  n.twice = n.free & startRank & squareswith(emptyHeld, 0, 2 * side);
  return n;
}

FrontTerms front(const PawnContext& p, const NeighbourSets& n) {
  const i32 free = bitat(n.free, p.sq);
  const i32 twice = bitat(n.twice, p.sq);
  return {frontSquareBonus * free + blockedFrontSquareBonus * bitat(n.blocked, p.sq),
          pawnMobility[0] * free + pawnMobility[1] * twice, free + twice, free != 0};
}

// The score of a pawn's captures by its safe moves before them and their
// number, [moves][captures].
constexpr i32 captureScore[3][3] = {
    {0, pawnMobility[0], pawnMobility[0] + pawnMobility[1]},
    {0, pawnMobility[1], pawnMobility[1] + pawnMobility[2]},
    {0, pawnMobility[2], pawnMobility[2] + pawnMobility[3]},
};

NeighbourTerms neighbours(const PawnContext& p, const NeighbourSets& n) {
  const i32 sq = p.sq;
  const i32 captures = bitat(n.capture[0], sq) + bitat(n.capture[1], sq);
  const i32 protects = bitat(n.protect[0], sq) + bitat(n.protect[1], sq);
  const i32 besides = bitat(n.beside[0], sq) + bitat(n.beside[1], sq);
  const i32 joins = p.frontFree ? bitat(n.join[0], sq) + bitat(n.join[1], sq) : 0;
  return {captureScore[p.moves][captures],
          protectedPawnBonus * protects + sideBySideBonus * besides + joiningBonus * joins,
          captures, protects + besides};
}

#ifndef NDEBUG
i32 codeat(const PawnContext& p, i32 file, i32 rank) {
  return onboard(file, rank) ? p.f->pos->at(file, rank) : 0;
}

// The slow way: the neighbouring squares read from the board.
NeighbourTerms neighboursbywalk(const PawnContext& p) {
  const i32 ownPawn = pawn * p.side;
  NeighbourTerms terms{0, 0, 0, 0};
  for (const i32 g : {p.file + 1, p.file - 1}) {
    if (g < 0 || g > 7) continue;
    const i32 ahead = codeat(p, g, p.rank + p.side);
    if (p.side * ahead < 0) {
      terms.capture += pawnMobility[p.moves + terms.captures];
      ++terms.captures;
    }
    if (codeat(p, g, p.rank - p.side) == ownPawn) {
      terms.link += protectedPawnBonus;
      ++terms.links;
    } else if (codeat(p, g, p.rank) == ownPawn) {
      terms.link += sideBySideBonus;
      ++terms.links;
    } else if (ahead == ownPawn && p.frontFree) {
      terms.link += joiningBonus;
    }
  }
  return terms;
}
#endif

struct PathResult {
  i32 bonus;
  bool passed;
};

// The squares ahead up to the last rank, then one virtual step beyond it.
PathResult pathwalk(const PawnContext& p, i32 relativeRank, i32 weight) {
  PathResult result{passedPawnTable[relativeRank - 1] * weight / pathStartDivisor, true};
  const EvalFrame* f = p.f;
  for (i32 k = relativeRank + 1;; ++k) {
    if (k == virtualRank) {
      result.bonus += weight * passedPawnTable[k - 2] / pathEndDivisor;
      return result;
    }
    const i32 rank = p.side == white ? k : 7 - k;
    const i32 t = square(p.file, rank);
    const i32 code = (*f->pos)[t];
    if (code == -pawn * p.side || insquares(f->maps.byClass[1 - p.si][pawnClass], t)) {
      result.bonus += weight * passedPawnTable[k - 2] / pathEndDivisor;
      result.passed = false;
      return result;
    }
    const bool contested = !leads(f, t, p.si, 0) && cheapestattacker(f, t, 1 - p.si) <=
                                                        cheapestattacker(f, t, p.si) + pawnValue;
    if (p.links == 0 && (code != 0 || contested)) {
      result.bonus += weight * passedPawnTable[k - 2] * pathBlockedShare / pathBlockedDivisor;
      weight /= pathWeightReduction;
      result.passed = false;
    }
  }
}

i32 kingdistance(i32 file, i32 rank, i32 kingFile, i32 kingRank) {
  const i32 df = file > kingFile ? file - kingFile : kingFile - file;
  const i32 dr = rank > kingRank ? rank - kingRank : kingRank - rank;
  return df > dr ? df : dr;
}

// Whether the enemy king catches the pawn; the tempo of the side to move
// counts for the pawn's own side.
i32 kingrace(const PawnContext& p, PathResult path) {
  const EvalFrame* f = p.f;
  const bool toMove = p.side == f->sideToMove;
  const i32 adjustedRank = toMove ? p.rank : p.rank - p.side;
  const i32 distance = p.side == white ? 7 - adjustedRank : adjustedRank;
  const i32 enemyFile = f->pos->kingfile(-p.side);
  const i32 enemyRank = f->pos->kingrank(-p.side);
  i32 bonus = path.bonus;
  if (p.side * enemyRank < p.side * adjustedRank || enemyFile < p.file - distance ||
      enemyFile > p.file + distance) {
    if (path.passed) {
      bonus *= passedPawnFactor;
      if (f->pawnPhase == pawnEndingPhase) bonus += unstoppablePawnBonus;
    }
    return bonus;
  }
  bool safe = true;
  i32 enemyDistance = 0;
  if (!insquares(f->maps.byClass[p.si][pawnClass], p.sq)) {
    i32 ownDistance =
        kingdistance(p.file, p.rank, f->pos->kingfile(p.side), f->pos->kingrank(p.side));
    if (toMove) --ownDistance;
    enemyDistance = kingdistance(p.file, p.rank, enemyFile, enemyRank);
    safe = ownDistance <= enemyDistance;
  }
  if (safe && f->pawnPhase == pawnEndingPhase) return bonus / safeRaceDivisor;
  if (safe || enemyDistance <= 0) return bonus;  // a king never stands on the pawn
  if (f->pawnPhase == pawnEndingPhase) {
    addtotal(p.f, 1 - p.si, termPawnRace, (f->pieceScore[p.sq] + pawnValue) / enemyDistance);
    return 0;
  }
  if (!insquares(f->maps.attacked[p.si], p.sq)) {
    addtotal(p.f, 1 - p.si, termPawnRace,
             (f->pieceScore[p.sq] + bonus + pawnValue) / (raceLossSpread * enemyDistance));
  }
  return bonus;
}

void advancement(const PawnContext& p) {
  EvalFrame* f = p.f;
  const i32 relativeRank = p.side == white ? p.rank : 7 - p.rank;
  const i32 weight = phaseWeightFactor * f->pawnPhase;
  if (f->pawnPhase < firstRaceWalkPhase) {
    // Neither factor is negative, so the division is an unsigned one.
    assert(weight >= 0 && passedPawnTable[relativeRank - 1] >= 0);
    const auto advance = static_cast<u32>(passedPawnTable[relativeRank - 1] * weight);
    add(p, termPawnAdvancement, static_cast<i32>(advance / advancementDivisor));
    return;
  }
  add(p, termPawnPath, kingrace(p, pathwalk(p, relativeRank, weight)));
  if (!insquares(f->maps.byClass[p.si][pawnClass], p.sq) &&
      insquares(f->maps.attacked[1 - p.si], p.sq)) {
    addtotal(f, 1 - p.si, termPawnAttacked, attackedPawnPenalty);
  }
}

}  // namespace

namespace {

void pawnpass(EvalFrame* f, i32 sq, i32 side, const NeighbourSets& sets) {
  const i32 si = sideindex(side);
  const i32 file = fileof(sq);
  const i32 rank = rankof(sq);
  if (rank + side < 0 || rank + side > 7) {  // never set up: a pawn on its last rank
    evalState.positionalScore[si] += f->pieceScore[sq];
    return;
  }
  PawnContext p{f, sq, side, si, file, rank, square(file, rank + side), false, 0, 0};
  const FrontTerms ahead = front(p, sets);
  assert(ahead == frontbywalk(p));
  if (ahead.front != 0) add(p, termPawnFront, ahead.front);
  p.frontFree = ahead.free;
  p.moves = ahead.moves;
  if (ahead.advance != 0) add(p, termPawnAdvance, ahead.advance);
  const NeighbourTerms terms = neighbours(p, sets);
  assert(terms == neighboursbywalk(p));
  if (terms.captures != 0) add(p, termPawnCapture, terms.capture);
  if (terms.link != 0) add(p, termPawnLink, terms.link);
  p.moves += terms.captures;
  p.links = terms.links;
  advancement(p);
  defencebonus(f, sq, si, pawn);
  if (insquares(f->maps.attacked[1 - si], sq) && !leads(f, sq, si, 0)) {
    pendstep(f, sq, side, pawnValue, p.moves, false);
  }
  evalState.positionalScore[si] += f->pieceScore[sq];
}

}  // namespace

void pawnsecondpass(EvalFrame* f, i32 sq, i32 side) {
  pawnpass(f, sq, side, neighboursets(f, sideindex(side), side));
}

void pawnssecondpass(EvalFrame* f, i32 side) {
  const i32 si = sideindex(side);
  const NeighbourSets sets = neighboursets(f, si, side);
  for (std::uint64_t pawns = f->listed[si][pawn]; pawns != 0; pawns &= pawns - 1)
    pawnpass(f, __builtin_ctzll(pawns), side, sets);
}

}  // namespace talvik
