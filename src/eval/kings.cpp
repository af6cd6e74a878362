// Second pass for kings: flight squares and the control of the squares
// around the king, the pawn shelter of a castled king, the worth of the
// castling rights still held, and the check.
#include <initializer_list>

#include "eval/frame.h"

namespace talvik {

namespace {

// By the number of flight squares already found on the same line.
constexpr i32 kingFlightBonus[2] = {150, 20};
constexpr i32 guardedNeighbourBonus = 50;
constexpr i32 enemyNeighbourPenalty = 160;
constexpr i32 guardedNeighbourAttacks = 2;
constexpr i32 shelterScale = 1200;
constexpr i32 shelterDivisor = 35;
constexpr i32 castlingDivisor = 46;
constexpr i32 castlingPathDivisor = 300;
constexpr i32 shelterStart = 5;
constexpr i32 pressedPawnPenalty = 4;
constexpr i32 missingPawnPenalty = 1;
constexpr i32 pressedAdvancedPawnPenalty = 2;
constexpr i32 missingAdvancedPawnPenalty = 4;
constexpr i32 openingPawnPhase = 0;
constexpr i32 openingKingDivisor = 4;
constexpr i32 checkLossDivisor = 32;
constexpr i32 trappedCheckDivisor = 4;
constexpr i32 checkThreatDivisor = 4;

// The four lines through the king, each named by one of its rays: the
// squares along it are looked at from that ray, then from its opposite.
constexpr i32 kingLine[4] = {upRightRay, downRightRay, upRay, rightRay};

struct KingContext {
  EvalFrame* f;
  i32 sq;
  i32 side;
  i32 si;
  i32 file;
  i32 rank;
  i32 home;  // home rank
};

bool ownpiece(const KingContext& k, i32 file, i32 rank, i32 type) {
  return onboard(file, rank) && k.f->pos->at(file, rank) == type * k.side;
}

void neighbourcontrol(const KingContext& k, i32 t) {
  if (leads(k.f, t, k.si, guardedNeighbourAttacks)) {
    addpiecescore(k.f, k.sq, k.si, termKingGuard, guardedNeighbourBonus);
  } else if (!leads(k.f, t, k.si, 0)) {
    addtotal(k.f, 1 - k.si, termKingDanger, enemyNeighbourPenalty);
  }
}

// Returns the number of flight squares.
i32 flightsquares(const KingContext& k) {
  i32 flights = 0;
  for (const i32 line : kingLine) {
    i32 found = 0;
    for (const i32 ray : {line, oppositeray(line)}) {
      if (squareReach.rayLength[k.sq][ray] == 0) continue;
      const i32 t = k.sq + squareReach.rayDelta[ray];
      const bool free =
          k.side * (*k.f->pos)[t] <= 0 && !insquares(k.f->maps.attacked[1 - k.si], t);
      // A king stepping along the line of an enemy slider behind it stays attacked.
      if (free && framelineattacker(k.f, k.sq, oppositeray(ray), k.side) == none) {
        addpiecescore(k.f, k.sq, k.si, termKingFlight, kingFlightBonus[found]);
        ++found;
      }
      neighbourcontrol(k, t);
    }
    flights += found;
  }
  return flights;
}

bool castled(const KingContext& k) {
  if (k.rank != k.home) return false;
  if (k.file >= 6) return !ownpiece(k, 7, k.home, rook);
  if (k.file <= 1) return !ownpiece(k, 0, k.home, rook);
  if (k.file == 2) return !ownpiece(k, 0, k.home, rook) && !ownpiece(k, 1, k.home, rook);
  return false;
}

bool underpressure(const KingContext& k, i32 file, i32 rank) {
  const i32 q = square(file, rank);
  const i32 enemy = cheapestattacker(k.f, q, 1 - k.si);
  return enemy <= pawnValue ||
         (enemy <= cheapestattacker(k.f, q, k.si) + pawnValue && !leads(k.f, q, k.si, 0));
}

void shelter(const KingContext& k) {
  const i32 firstFile = k.file <= 2 ? 0 : 5;
  const i32 exemptFile = k.file <= 2 ? 2 : 5;
  const i32 rank1 = k.home + k.side;
  const i32 rank2 = k.home + 2 * k.side;
  i32 score = shelterStart;
  for (i32 j = firstFile; j < firstFile + 3; ++j) {
    const bool exempt = j == exemptFile;
    if (ownpiece(k, j, rank1, pawn)) {
      if (underpressure(k, j, rank1)) score -= pressedPawnPenalty;
    } else {
      if (!exempt) score -= missingPawnPenalty;
      if (ownpiece(k, j, rank2, pawn)) {
        if (underpressure(k, j, rank2)) score -= pressedAdvancedPawnPenalty;
      } else if (!exempt) {
        score -= missingAdvancedPawnPenalty;
      }
    }
    if (score < 1) return;
  }
  addpiecescore(k.f, k.sq, k.si, termKingShelter,
                k.f->kingWeight * shelterScale * score / shelterDivisor);
}

// One castling right: pawns on the rook's file and its neighbour keep it
// worthwhile, and every empty square between king and rook adds to it.
void castlingright(const KingContext& k, i32 rookFile, i32 neighbourFile, i32 firstEmpty,
                   i32 lastEmpty) {
  const i32 rank1 = k.home + k.side;
  const i32 rank2 = k.home + 2 * k.side;
  i32 n = ownpiece(k, rookFile, rank1, pawn) ? 2 : ownpiece(k, rookFile, rank2, pawn) ? 1 : 0;
  if (!ownpiece(k, neighbourFile, rank1, pawn)) {
    --n;
    if (!ownpiece(k, neighbourFile, rank2, pawn)) --n;
  }
  if (n <= 0) return;
  const i32 worth = k.f->kingWeight * shelterScale * n;
  addpiecescore(k.f, k.sq, k.si, termKingCastling, worth / castlingDivisor);
  for (i32 file = firstEmpty; file <= lastEmpty; ++file) {
    if (k.f->pos->at(file, k.rank) == 0) {
      addpiecescore(k.f, k.sq, k.si, termKingCastling, worth / castlingPathDivisor);
    }
  }
}

void castling(const KingContext& k) {
  const i32 rights = k.f->pos->castling(k.side);
  if (rights & castleQueenSide) castlingright(k, 0, 1, 1, 3);
  if (rights & castleKingSide) castlingright(k, 6, 7, 5, 6);
}

}  // namespace

// In a legal position only the side to move can be in check: the king
// becomes its most threatened piece whatever was recorded before.
void kingcheck(EvalFrame* f, i32 sq, i32 side, i32 flights) {
  const i32 si = sideindex(side);
  if (f->lists->count(si) != 1) {
    i32 loss = kingValue / checkLossDivisor;
    if (flights == 0) loss += kingValue / trappedCheckDivisor;
    addtotal(f, 1 - si, termKingCheck, loss);
  }
  f->threat.moverThreat2 = f->threat.moverThreat;
  f->threat.moverThreat = kingValue / checkThreatDivisor + f->pieceScore[sq];
  f->threat.moverThreatSquare = sq;
}

void kingsecondpass(EvalFrame* f, i32 sq, i32 side) {
  const i32 si = sideindex(side);
  const KingContext k{f, sq, side, si, fileof(sq), rankof(sq), side == white ? 0 : 7};
  const i32 flights = flightsquares(k);
  if (f->pawnPhase == openingPawnPhase) {
    const i32 before = f->pieceScore[sq];
    addpiecescore(f, sq, si, termKingQuarter, before / openingKingDivisor - before);
  }
  if (f->kingWeight != 0) {
    if (castled(k)) {
      shelter(k);
    } else {
      castling(k);
    }
  }
  evalState.positionalScore[si] += f->pieceScore[sq];
  if (insquares(f->maps.attacked[1 - si], sq)) pendstep(f, sq, side, kingValue, flights, true);
}

}  // namespace talvik
