// Pseudo-legal move generation in the program's fixed order, and the legal
// list built from it. The order of output is behaviour: the front end, the
// parser and the search all meet the moves in it.
#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>

#include "position/bitboard.h"
#include "position/geometry.h"
#include "position/position.h"
#include "position/shortcuts.h"

namespace talvik {

namespace {

// Queen rays in generation order: the four bishop rays, then the four rook
// rays. A bishop uses the first four, a rook the last four.
constexpr Step queenRays[8] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1},
                               {1, 0}, {0, -1}, {-1, 0},  {0, 1}};
// The same rays by their names in raytables.h.
constexpr i32 queenRayIndex[8] = {upRightRay, downRightRay, downLeftRay, upLeftRay,
                                  rightRay,   downRay,      leftRay,     upRay};
static_assert(raystepsby(queenRayIndex[0], 1, 1) && raystepsby(queenRayIndex[1], 1, -1) &&
              raystepsby(queenRayIndex[2], -1, -1) && raystepsby(queenRayIndex[3], -1, 1) &&
              raystepsby(queenRayIndex[4], 1, 0) && raystepsby(queenRayIndex[5], 0, -1) &&
              raystepsby(queenRayIndex[6], -1, 0) && raystepsby(queenRayIndex[7], 0, 1));
constexpr i32 firstBishopRay = 0;
constexpr i32 firstRookRay = 4;
constexpr i32 raysPerSlider = 4;

// Promotion types in the order of a push or a capture towards file - 1; a
// capture towards file + 1 uses the reverse order.
constexpr i32 promotionOrder[4] = {queen, rook, bishop, knight};

constexpr i32 queenSideKingTarget = 2;
constexpr i32 queenSidePassedFile = 3;
constexpr i32 kingStartFile = 4;
constexpr i32 kingSidePassedFile = 5;
constexpr i32 kingSideKingTarget = 6;

// The generator's output list and its last index.
struct Output {
  MoveList* list;
  i32 last;

  void add(i32 fromFile, i32 fromRank, i32 toFile, i32 toRank, i32 promotion = 0) {
    ++last;
    assert(last < moveListCapacity);
    (*list)[last] = Move{fromFile, fromRank, toFile, toRank, promotion};
  }
};

struct PawnRanks {
  i32 start;
  i32 beforePromotion;
  i32 enPassant;
};

constexpr PawnRanks whitePawnRanks{1, 6, 4};
constexpr PawnRanks blackPawnRanks{6, 1, 3};

void pawncapture(Output* out, i32 side, const Position* pos, const PawnRanks& ranks, i32 file,
                 i32 rank, i32 toFile, bool reversePromotions) {
  const i32 toRank = rank + side;
  // The opponent's last double step was on toFile when -side * slot is
  // toFile + 1.
  const bool enPassant = rank == ranks.enPassant && -side * pos->enpassant() == toFile + 1;
  if (side * pos->at(toFile, toRank) >= 0 && !enPassant) return;
  if (rank != ranks.beforePromotion) {
    out->add(file, rank, toFile, toRank);
    return;
  }
  for (i32 i = 0; i < 4; ++i)
    out->add(file, rank, toFile, toRank, promotionOrder[reversePromotions ? 3 - i : i]);
}

// captureSquares: the squares a capture may land on (every square for the
// walk, which tries both).
void pawnmoves(Output* out, i32 side, const Position* pos, i32 file, i32 rank, i32 mode,
               Bits captureSquares) {
  const PawnRanks& ranks = side == white ? whitePawnRanks : blackPawnRanks;
  const i32 ahead = rank + side;
  if (pos->at(file, ahead) == 0 && (mode == 0 || rank == ranks.beforePromotion)) {
    if (rank == ranks.beforePromotion) {
      for (i32 promotion : promotionOrder) out->add(file, rank, file, ahead, promotion);
    } else {
      out->add(file, rank, file, ahead);
    }
    if (rank == ranks.start && pos->at(file, ahead + side) == 0)
      out->add(file, rank, file, ahead + side);
  }
  if ((stepAttacks.pawn[sideindex(side)][square(file, rank)] & captureSquares) == 0) return;
  if (file > 0) pawncapture(out, side, pos, ranks, file, rank, file - 1, false);
  if (file < 7) pawncapture(out, side, pos, ranks, file, rank, file + 1, true);
}

// With the enemy's double step just made, the square its pawn passed: where
// side's en-passant capture lands.
i32 enpassantsquare(const Position* pos, i32 side) {
  const i32 passedFile = -side * pos->enpassant() - 1;  // the file of the enemy's double step
  assert(passedFile >= 0);
  const PawnRanks& ranks = side == white ? whitePawnRanks : blackPawnRanks;
  return square(passedFile, ranks.enPassant + side);
}

// The enemy's squares and the square an en-passant capture lands on.
Bits capturesquares(i32 side, const Position* pos) {
  Bits squares = sidebits(pos, -side);
  if (-side * pos->enpassant() > 0) squares |= squarebit(enpassantsquare(pos, side));
  return squares;
}

// The squares a move may end on: empty or enemy in mode 0, enemy only in
// mode -1 (the captures).
Bits targetsquares(i32 side, const Position* pos, i32 mode) {
  assert(mode == 0 || mode == -1);
  return mode == 0 ? ~sidebits(pos, side) : sidebits(pos, -side);
}

void knightmovesbywalk(Output* out, i32 side, const Position* pos, i32 file, i32 rank, i32 mode) {
  for (const Step& jump : knightSteps) {
    const i32 f = file + jump.file;
    const i32 r = rank + jump.rank;
    if (onboard(f, r) && side * pos->at(f, r) <= mode) out->add(file, rank, f, r);
  }
}

void slidermovesbywalk(Output* out, i32 side, const Position* pos, i32 file, i32 rank, i32 mode,
                       i32 firstRay, i32 rayCount) {
  for (i32 ray = firstRay; ray < firstRay + rayCount; ++ray) {
    const Step step = queenRays[ray];
    for (i32 f = file + step.file, r = rank + step.rank; onboard(f, r);
         f += step.file, r += step.rank) {
      const i32 seen = side * pos->at(f, r);
      if (seen > 0) break;
      if (seen <= mode) out->add(file, rank, f, r);
      if (seen != 0) break;
    }
  }
}

bool empty(const Position* pos, i32 file, i32 rank) { return pos->at(file, rank) == 0; }

// Castling right after the king's step to the passed-over square on its
// first rank; that step being legal means the square is not attacked.
void castling(Output* out, i32 side, const Position* pos, i32 rank, i32 passedFile) {
  const i32 rights = pos->castling(side);
  if (passedFile == queenSidePassedFile) {
    if ((rights & castleQueenSide) && empty(pos, 1, rank) && empty(pos, 2, rank) &&
        empty(pos, 3, rank) && safesquare(pos, side, queenSideKingTarget, rank))
      out->add(kingStartFile, rank, queenSideKingTarget, rank);
  } else {
    if ((rights & castleKingSide) && empty(pos, 5, rank) && empty(pos, 6, rank) &&
        safesquare(pos, side, kingSideKingTarget, rank))
      out->add(kingStartFile, rank, kingSideKingTarget, rank);
  }
}

#ifndef NDEBUG
// The slow way for the debug check of the king moves: whether side's king is
// safe after the move made on a copy of the board.
bool safeaftercopy(const Position* pos, i32 side, const Move& move) {
  Position after;
  HashKey scratchKey{0, 0};
  positionafter(pos, side, &move, &after, &scratchKey);
  return safesquare(&after, side, -1, 0) == 1;
}
#endif

void kingmovesbywalk(Output* out, i32 side, Position* pos, i32 file, i32 rank, i32 mode) {
#ifndef NDEBUG
  const i32 first = out->last + 1;
#endif
  const i32 homeRank = side == white ? 0 : 7;
  putsquare(pos, square(file, rank), 0);
  const bool mayCastle = file == kingStartFile && rank == homeRank && pos->castling(side) != 0 &&
                         safesquare(pos, side, file, rank);
  for (i32 f = file - 1; f <= file + 1; ++f)
    for (i32 r = rank - 1; r <= rank + 1; ++r) {
      if ((f == file && r == rank) || !onboard(f, r)) continue;
      if (side * pos->at(f, r) > mode || !safesquare(pos, side, f, r)) continue;
      out->add(file, rank, f, r);
      if (mayCastle && r == homeRank && (f == queenSidePassedFile || f == kingSidePassedFile))
        castling(out, side, pos, homeRank, f);
    }
  putsquare(pos, square(file, rank), side * king);
#ifndef NDEBUG
  for (i32 i = first; i <= out->last; ++i) assert(safeaftercopy(pos, side, (*out->list)[i]));
#endif
}

// ---- the fast generator ----
// The same moves in the same order as the walk, found from the attack sets
// and written with fewer stores.

// A square as the (file, rank) pair of a move record's half.
struct SquarePair {
  i32 file;
  i32 rank;
};

constexpr std::array<SquarePair, 64> buildsquarepairs() {
  std::array<SquarePair, 64> t{};
  for (i32 sq = 0; sq < 64; ++sq) t[sq] = SquarePair{sq / 8, sq % 8};
  return t;
}

constexpr std::array<SquarePair, 64> squarePairs = buildsquarepairs();

// The move record's two squares as two pairs of words, each stored at once.
static_assert(offsetof(Move, fromRank) == offsetof(Move, fromFile) + sizeof(i32) &&
              offsetof(Move, toFile) == offsetof(Move, fromFile) + sizeof(SquarePair) &&
              offsetof(Move, toRank) == offsetof(Move, toFile) + sizeof(i32) &&
              offsetof(Move, promotion) == offsetof(Move, toFile) + sizeof(SquarePair));

inline void writemove(Move* at, SquarePair from, SquarePair to, i32 promotion) {
  auto* bytes = reinterpret_cast<unsigned char*>(at);
  std::memcpy(bytes + offsetof(Move, fromFile), &from, sizeof from);
  std::memcpy(bytes + offsetof(Move, toFile), &to, sizeof to);
  at->promotion = promotion;
}

// The fast generator's output: the next record to write.
struct FastOutput {
  Move* next;
  Move* end;

  void add(SquarePair from, i32 to, i32 promotion = 0) {
    assert(next < end);
    writemove(next, from, squarePairs[to], promotion);
    ++next;
  }
};

// pawncapture from the capture squares: the capture onto `to` when it is one
// of them, as four promotions on the last rank.
void pawncapturefast(FastOutput* out, SquarePair from, i32 to, Bits captures, bool promotes,
                     bool reversePromotions) {
  if ((captures & squarebit(to)) == 0) return;
  if (!promotes) {
    out->add(from, to);
    return;
  }
  for (i32 i = 0; i < 4; ++i) out->add(from, to, promotionOrder[reversePromotions ? 3 - i : i]);
}

void pawnmovesfast(FastOutput* out, i32 side, i32 sq, i32 mode, Bits emptySquares,
                   Bits captureSquares) {
  const PawnRanks& ranks = side == white ? whitePawnRanks : blackPawnRanks;
  const SquarePair from = squarePairs[sq];
  const i32 ahead = sq + side;  // a rank up or down is one board index
  const bool promotes = from.rank == ranks.beforePromotion;
  if ((emptySquares & squarebit(ahead)) != 0 && (mode == 0 || promotes)) {
    if (promotes) {
      for (i32 promotion : promotionOrder) out->add(from, ahead, promotion);
    } else {
      out->add(from, ahead);
      if (from.rank == ranks.start && (emptySquares & squarebit(ahead + side)) != 0)
        out->add(from, ahead + side);
    }
  }
  const Bits captures = stepAttacks.pawn[sideindex(side)][sq] & captureSquares;
  if (captures == 0) return;
  // Towards file - 1 first; the promotions reversed towards file + 1.
  if (from.file > 0) pawncapturefast(out, from, ahead - 8, captures, promotes, false);
  if (from.file < 7) pawncapturefast(out, from, ahead + 8, captures, promotes, true);
}

void knightmovesfast(FastOutput* out, i32 sq, Bits targets) {
  if ((stepAttacks.knight[sq] & targets) == 0) return;
  const SquarePair from = squarePairs[sq];
  for (i32 k = 0; k < squareReach.knightCount[sq]; ++k) {
    const i32 t = squareReach.knightSquares[sq][k];
    if (targets & squarebit(t)) out->add(from, t);
  }
}

// One ray's moves from the nearest square outward.
template <i32 ray>
inline void raymoves(FastOutput* out, SquarePair from, i32 sq, Bits reach) {
  reach &= squareReach.rayBits[sq][ray];
  if constexpr (rayrises(ray)) {
    for (; reach != 0; reach = withoutlowest(reach)) out->add(from, lowestsquare(reach));
  } else {
    for (; reach != 0; reach ^= squarebit(highestsquare(reach)))
      out->add(from, highestsquare(reach));
  }
}

// A slider's moves on four rays, each from the nearest square outward.
template <i32 ray0, i32 ray1, i32 ray2, i32 ray3>
inline void fourraymoves(FastOutput* out, i32 sq, Bits reach) {
  if (reach == 0) return;
  const SquarePair from = squarePairs[sq];
  raymoves<ray0>(out, from, sq, reach);
  raymoves<ray1>(out, from, sq, reach);
  raymoves<ray2>(out, from, sq, reach);
  raymoves<ray3>(out, from, sq, reach);
}

// The rays in queenRayIndex order: a bishop's four, then a rook's four.
static_assert(queenRayIndex[0] == upRightRay && queenRayIndex[1] == downRightRay &&
              queenRayIndex[2] == downLeftRay && queenRayIndex[3] == upLeftRay &&
              queenRayIndex[4] == rightRay && queenRayIndex[5] == downRay &&
              queenRayIndex[6] == leftRay && queenRayIndex[7] == upRay);

inline void bishopmovesfast(FastOutput* out, i32 sq, Bits occupied, Bits targets) {
  fourraymoves<upRightRay, downRightRay, downLeftRay, upLeftRay>(
      out, sq, bishopattacks(sq, occupied) & targets);
}

inline void rookmovesfast(FastOutput* out, i32 sq, Bits occupied, Bits targets) {
  fourraymoves<rightRay, downRay, leftRay, upRay>(out, sq, rookattacks(sq, occupied) & targets);
}

// kingmoves with the king lifted off the occupied squares instead of the
// board.
void kingmovesfast(FastOutput* out, i32 side, const Position* pos, i32 sq, Bits occupied,
                   Bits targets) {
#ifndef NDEBUG
  Move* const first = out->next;
#endif
  const SquarePair from = squarePairs[sq];
  const i32 homeRank = side == white ? 0 : 7;
  const Bits lifted = occupied & ~squarebit(sq);
  const i32 rights = pos->castling(side);
  const bool mayCastle = from.file == kingStartFile && from.rank == homeRank && rights != 0 &&
                         !attackedwith(pos, side, sq, lifted);
  for (Bits steps = stepAttacks.king[sq] & targets; steps != 0; steps = withoutlowest(steps)) {
    const i32 t = lowestsquare(steps);
    if (attackedwith(pos, side, t, lifted)) continue;
    out->add(from, t);
    if (!mayCastle || t % 8 != homeRank) continue;
    const i32 f = t / 8;
    if (f == queenSidePassedFile) {
      if ((rights & castleQueenSide) &&
          (occupied & (squarebit(square(1, homeRank)) | squarebit(square(2, homeRank)) |
                       squarebit(square(3, homeRank)))) == 0 &&
          !attackedwith(pos, side, square(queenSideKingTarget, homeRank), lifted))
        out->add(from, square(queenSideKingTarget, homeRank));
    } else if (f == kingSidePassedFile) {
      if ((rights & castleKingSide) &&
          (occupied & (squarebit(square(5, homeRank)) | squarebit(square(6, homeRank)))) == 0 &&
          !attackedwith(pos, side, square(kingSideKingTarget, homeRank), lifted))
        out->add(from, square(kingSideKingTarget, homeRank));
    }
  }
#ifndef NDEBUG
  for (Move* m = first; m < out->next; ++m) assert(safeaftercopy(pos, side, *m));
#endif
}

i32 generatefast(i32 side, MoveList* list, const Position* pos, const PieceList* lists, i32 mode) {
  FastOutput out{list->move, list->move + moveListCapacity};
  const i32 si = sideindex(side);
  const Bits occupied = occupiedbits(pos);
  const Bits targets = targetsquares(side, pos, mode);
  const Bits captureSquares = capturesquares(side, pos);
  for (i32 entry = lists->count(si); entry >= 1; --entry) {
    const i32 file = lists->file(si, entry);
    if (file == -1) continue;
    const i32 sq = square(file, lists->rank(si, entry));
    switch (side * pos->slot[sq]) {
      case pawn:
        pawnmovesfast(&out, side, sq, mode, ~occupied, captureSquares);
        break;
      case knight:
        knightmovesfast(&out, sq, targets);
        break;
      case bishop:
        bishopmovesfast(&out, sq, occupied, targets);
        break;
      case rook:
        rookmovesfast(&out, sq, occupied, targets);
        break;
      case queen:
        bishopmovesfast(&out, sq, occupied, targets);
        rookmovesfast(&out, sq, occupied, targets);
        break;
      case king:
        kingmovesfast(&out, side, pos, sq, occupied, targets);
        break;
      default:
        break;  // not a piece of this side
    }
  }
  return static_cast<i32>(out.next - list->move) - 1;
}

// The walk: every step and ray walked on the board.
i32 generatebywalk(i32 side, MoveList* list, Position* pos, const PieceList* lists, i32 mode) {
  Output out{list, -1};
  const i32 si = sideindex(side);
  const Bits everySquare = ~Bits{0};
  for (i32 entry = lists->count(si); entry >= 1; --entry) {
    const i32 file = lists->file(si, entry);
    if (file == -1) continue;
    const i32 rank = lists->rank(si, entry);
    switch (side * pos->at(file, rank)) {
      case pawn:
        pawnmoves(&out, side, pos, file, rank, mode, everySquare);
        break;
      case knight:
        knightmovesbywalk(&out, side, pos, file, rank, mode);
        break;
      case bishop:
        slidermovesbywalk(&out, side, pos, file, rank, mode, firstBishopRay, raysPerSlider);
        break;
      case rook:
        slidermovesbywalk(&out, side, pos, file, rank, mode, firstRookRay, raysPerSlider);
        break;
      case queen:
        slidermovesbywalk(&out, side, pos, file, rank, mode, firstBishopRay, 2 * raysPerSlider);
        break;
      case king:
        kingmovesbywalk(&out, side, pos, file, rank, mode);
        break;
      default:
        break;  // not a piece of this side
    }
  }
  return out.last;
}

#ifndef NDEBUG
bool samemoves(const MoveList* a, const MoveList* b, i32 last) {
  for (i32 i = 0; i <= last; ++i)
    if (!((*a)[i] == (*b)[i])) return false;
  return true;
}
#endif

}  // namespace

i32 genmoves(i32 side, MoveList* list, Position* pos, const PieceList* lists, i32 mode) {
  const i32 last = generatefast(side, list, pos, lists, mode);
#ifndef NDEBUG
  MoveList slow;
  assert(generatebywalk(side, &slow, pos, lists, mode) == last && samemoves(list, &slow, last));
#endif
  return last;
}

i32 genmovesbywalk(i32 side, MoveList* list, Position* pos, const PieceList* lists, i32 mode) {
  return generatebywalk(side, list, pos, lists, mode);
}

#ifndef NDEBUG
// ---- the filter's slow way ----

namespace {

// Whether side's move, neither a king move nor en passant, leaves its king
// safe, the move tried on its two squares alone (lists, key and rights play
// no part in the attack test) and the king's square scanned.
bool trysquares(Position* pos, i32 side, const Move& move) {
  const i32 from = square(move.fromFile, move.fromRank);
  const i32 to = square(move.toFile, move.toRank);
  const i32 mover = (*pos)[from];
  const i32 victim = (*pos)[to];
  // The bits of the mover on both squares and of the victim on its own
  // flip on the try and flip back after it.
  auto flip = [&] {
    flippiecebits(pos, mover, squarebit(from) | squarebit(to));
    if (victim != 0) flippiecebits(pos, victim, squarebit(to));
  };
  (*pos)[to] = mover;
  (*pos)[from] = 0;
  flip();
  const bool safe = safesquare(pos, side, -1, 0) == 1;
  (*pos)[from] = mover;
  (*pos)[to] = victim;
  flip();
  return safe;
}

// Side's pieces that stand first on a ray from its king with an enemy
// piece that moves along that ray next behind them.
Bits pinnedpieces(const Position* pos, i32 side) {
  const i32 kingSquare = square(pos->kingfile(side), pos->kingrank(side));
  const Bits occupied = occupiedbits(pos);
  const Bits own = sidebits(pos, side);
  Bits pinned = 0;
  for (i32 ray = 0; ray < rayCount; ++ray) {
    const i32 first = nearestonray(occupied, kingSquare, ray);
    if (first < 0 || (own & squarebit(first)) == 0) continue;
    const i32 behind = nearestonray(occupied, first, ray);
    if (behind < 0) continue;
    const i32 seen = side * (*pos)[behind];
    if (seen == -queen || seen == (diagonalray(ray) ? -bishop : -rook)) pinned |= squarebit(first);
  }
  return pinned;
}

// The generator tests a king's steps with the king lifted off the board,
// which is the attack test of the square after the step: they are legal
// (and debug builds check each king move it writes).
bool kingstep(const Position* pos, i32 side, const Move& move) {
  const i32 step = move.toFile - move.fromFile;
  return side * pos->at(move.fromFile, move.fromRank) == king && step >= -1 && step <= 1;
}

// The full test: the move made on the board and the lists, the king's square
// scanned, the move taken back.
bool kingsafeaftermake(Position* pos, PieceList* lists, SquareIndexMap* map, i32 side,
                       const Move& move) {
  const i32 savedWhiteRights = (*pos)[slotWhiteCastle];
  const i32 savedBlackRights = (*pos)[slotBlackCastle];
  const i32 savedEnPassant = pos->enpassant();
  const i32 captured = pos->at(move.toFile, move.toRank);
  HashKey scratchKey{0, 0};
  Material scratchMaterial{{0, 0}};
  i32 capturedEntry = 0;
  makemove(&scratchKey, side, pos, lists, map, move.fromFile, move.fromRank, move.toFile,
           move.toRank, move.promotion, &scratchMaterial, &capturedEntry);
  const bool safe = safesquare(pos, side, -1, 0) == 1;
  unmakemove(side, pos, lists, map, move.fromFile, move.fromRank, move.toFile, move.toRank,
             move.promotion, captured, capturedEntry);
  (*pos)[slotWhiteCastle] = savedWhiteRights;
  (*pos)[slotBlackCastle] = savedBlackRights;
  pos->enpassant() = savedEnPassant;
  return safe;
}

// Keeps the move at position i of the list (and steps on) or removes it,
// the others keeping their order.
inline void keepordrop(MoveList* list, i32* i, i32* last, bool legal) {
  if (legal) {
    ++*i;
    return;
  }
  for (i32 j = *i; j < *last; ++j) (*list)[j] = (*list)[j + 1];
  --*last;
}

// The filter for a king safe before the move, the branches of the general
// one taken by squares: a move from the king's square is a king move (a
// step is legal, castling is tried), a pawn's sideways move to an empty
// square is en passant (tried), and any other move is legal unless its
// piece is pinned and leaves its ray.
i32 legalfiltersafe(i32 side, MoveList* list, i32 last, Position* pos, PieceList* lists,
                    SquareIndexMap* map) {
  const i32 kingSquare = square(pos->kingfile(side), pos->kingrank(side));
  const Bits pinned = pinnedpieces(pos, side);
  // With nothing pinned and no en-passant capture open, only castling is
  // left to try, and none is listed without a right to it.
  if (pinned == 0 && -side * pos->enpassant() <= 0) {
#ifndef NDEBUG
    for (i32 i = 0; i <= last; ++i)
      assert(square((*list)[i].fromFile, (*list)[i].fromRank) == kingSquare ||
             trysquares(pos, side, (*list)[i]));
#endif
    if (pos->castling(side) == 0) return last;
    for (i32 i = 0; i <= last;) {
      const Move& move = (*list)[i];
      const i32 step = move.toFile - move.fromFile;
      const bool castles =
          square(move.fromFile, move.fromRank) == kingSquare && (step < -1 || step > 1);
      keepordrop(list, &i, &last, !castles || kingsafeaftermake(pos, lists, map, side, move));
    }
    return last;
  }
  for (i32 i = 0; i <= last;) {
    const Move& move = (*list)[i];
    const i32 from = square(move.fromFile, move.fromRank);
    const i32 to = square(move.toFile, move.toRank);
    bool legal;
    if (from == kingSquare) {
      const i32 step = move.toFile - move.fromFile;
      legal = (step >= -1 && step <= 1) || kingsafeaftermake(pos, lists, map, side, move);
    } else if (move.toFile != move.fromFile && (*pos)[to] == 0 && (*pos)[from] == side * pawn) {
      legal = kingsafeaftermake(pos, lists, map, side, move);
    } else {
      legal = (pinned & squarebit(from)) == 0 ||
              squareReach.rayTowards[kingSquare][to] == squareReach.rayTowards[kingSquare][from];
      assert(legal == trysquares(pos, side, move));
    }
    keepordrop(list, &i, &last, legal);
  }
  return last;
}

// The filter square by square: the debug reference of the one below.
i32 legalfilterbywalk(i32 side, MoveList* list, i32 last, Position* pos, PieceList* lists,
                      SquareIndexMap* map) {
  const bool safeBefore = safesquare(pos, side, -1, 0) == 1;
  if (safeBefore) return legalfiltersafe(side, list, last, pos, lists, map);
  for (i32 i = 0; i <= last;) {
    const Move move = (*list)[i];
    bool legal;
    if (shortcutmove(pos, side, &move)) {
      legal = trysquares(pos, side, move);
    } else if (kingstep(pos, side, move)) {
      legal = true;
    } else {
      legal = kingsafeaftermake(pos, lists, map, side, move);
    }
    keepordrop(list, &i, &last, legal);
  }
  return last;
}

}  // namespace

#endif

namespace {

// The squares strictly between a and b on their common line; none when they
// share no line.
inline Bits betweensquares(i32 a, i32 b) {
  const i32 ray = squareReach.rayTowards[a][b];
  if (ray == noRay) return 0;
  return squareReach.rayBits[a][ray] & ~squareReach.rayBits[b][ray] & ~squarebit(b);
}

// Side's pieces that stand alone between its king and an enemy slider that
// moves along their line: the sliders seen through side's own pieces, and
// the squares between each and the king.
Bits pinnedbybits(const Position* pos, i32 side, i32 kingSquare, Bits occupied) {
  const i32 si = sideindex(side);
  const auto& theirs = pos->pieceBits[1 - si];
  Bits snipers = (rookattacks(kingSquare, theirs[0]) & (theirs[rook] | theirs[queen])) |
                 (bishopattacks(kingSquare, theirs[0]) & (theirs[bishop] | theirs[queen]));
  Bits pinned = 0;
  for (; snipers != 0; snipers = withoutlowest(snipers)) {
    const Bits between = betweensquares(kingSquare, lowestsquare(snipers)) & occupied;
    if (between != 0 && withoutlowest(between) == 0) pinned |= between & pos->pieceBits[si][0];
  }
  assert(pinned == pinnedpieces(pos, side));
  return pinned;
}

// Whether side's king is safe after an en-passant capture: the attack test
// on the occupied squares after it, the captured pawn's attacks left out.
bool safeafterenpassant(const Position* pos, i32 side, const Move& move, i32 kingSquare,
                        Bits occupied) {
  const Bits passed = squarebit(square(move.toFile, move.fromRank));
  const Bits after = (occupied & ~squarebit(square(move.fromFile, move.fromRank)) & ~passed) |
                     squarebit(square(move.toFile, move.toRank));
  return (attackerswith(pos, side, kingSquare, after) & ~passed) == 0;
}

// The filter from the attack sets: the checkers and the pinned pieces found
// once, the list compacted in one pass. The king's moves are legal (the
// generator tested its steps with the king lifted, and lists castling only
// out of check over squares not attacked, where the rook leaving its corner
// opens no line to the king); an en-passant capture is tested on the
// occupied squares after it; any other move is legal when its piece is not
// pinned or keeps to its line, and it takes the only checker or steps
// between it and the king.
i32 legalfilterbybits(i32 side, MoveList* list, i32 last, const Position* pos) {
  const i32 kingSquare = square(pos->kingfile(side), pos->kingrank(side));
  const Bits occupied = occupiedbits(pos);
  const Bits checkers = attackerswith(pos, side, kingSquare, occupied);
  const Bits pinned = pinnedbybits(pos, side, kingSquare, occupied);
  // An en-passant capture can be listed only from side's pawns that capture
  // onto the square the enemy pawn passed.
  i32 passedSquare = -1;
  Bits enPassantPawns = 0;
  if (-side * pos->enpassant() > 0) {
    passedSquare = enpassantsquare(pos, side);
    enPassantPawns =
        stepAttacks.pawn[1 - sideindex(side)][passedSquare] & piecebits(pos, side, pawn);
  }
  if (checkers == 0 && pinned == 0 && enPassantPawns == 0) return last;
  Bits allowed = ~Bits{0};
  if (checkers != 0)
    allowed = withoutlowest(checkers) != 0
                  ? 0
                  : checkers | betweensquares(kingSquare, lowestsquare(checkers));
  const Bits special = squarebit(kingSquare) | enPassantPawns;
  Move* kept = list->move;
  for (i32 i = 0; i <= last; ++i) {
    const Move move = (*list)[i];
    const i32 from = square(move.fromFile, move.fromRank);
    const i32 to = square(move.toFile, move.toRank);
    bool legal;
    if ((special & squarebit(from)) != 0 && (from == kingSquare || to == passedSquare)) {
      legal = from == kingSquare || safeafterenpassant(pos, side, move, kingSquare, occupied);
    } else {
      legal = (allowed & squarebit(to)) != 0 &&
              ((pinned & squarebit(from)) == 0 ||
               squareReach.rayTowards[kingSquare][to] == squareReach.rayTowards[kingSquare][from]);
    }
    *kept = move;
    kept += legal ? 1 : 0;
  }
  return static_cast<i32>(kept - list->move) - 1;
}

}  // namespace

i32 legalfilter(i32 side, MoveList* list, i32 last, Position* pos,
                [[maybe_unused]] PieceList* lists, [[maybe_unused]] SquareIndexMap* map) {
#ifndef NDEBUG
  MoveList expected;
  for (i32 i = 0; i <= last; ++i) expected[i] = (*list)[i];
  const i32 expectedLast = legalfilterbywalk(side, &expected, last, pos, lists, map);
#endif
  const i32 kept = legalfilterbybits(side, list, last, pos);
  assert(kept == expectedLast && samemoves(list, &expected, kept));
  return kept;
}

i32 legalmoves(i32 side, MoveList* list, Position* pos, i32 mode) {
  PieceList lists;
  SquareIndexMap map;
  buildlists(pos, &lists, &map);
  return legalfilter(side, list, genmoves(side, list, pos, &lists, mode), pos, &lists, &map);
}

}  // namespace talvik
