// The key after a move, worked out from the move and the board before it, so
// that a table entry can be looked up without making the move.
#include <cassert>
#include <cstdint>

#include "position/geometry.h"
#include "position/keys.h"
#include "position/shortcuts.h"

namespace talvik {

namespace {

// What the move leaves on one square of its own first or last rank: the
// corners and the castling rook's squares are all the rights look at.
struct Corners {
  i32 from;
  i32 to;
  i32 toCode;
  i32 rookFrom;  // the castling rook's corner, or -1
};

i32 codeafter(const Position* pos, const Corners& c, i32 sq) {
  if (sq == c.to) return c.toCode;
  if (sq == c.from || sq == c.rookFrom) return 0;
  return (*pos)[sq];
}

// The rights of side after the move, as makemove masks them.
i32 rightsafter(const Position* pos, const Corners& c, i32 side, i32 rights) {
  if (rights == 0) return 0;
  const i32 home = side == white ? 0 : lastRank;
  if (codeafter(pos, c, square(queenSideRookFile, home)) != side * rook) rights &= castleKingSide;
  if (codeafter(pos, c, square(kingSideRookFile, home)) != side * rook) rights &= castleQueenSide;
  return rights;
}

void rekey(HashKey* key, const HashKey* table, i32 oldIndex, i32 newIndex) {
  if (oldIndex == newIndex) return;
  if (oldIndex >= 0) *key ^= table[oldIndex];
  if (newIndex >= 0) *key ^= table[newIndex];
}

}  // namespace

HashKey keyaftermove(const HashKey* key, i32 side, const Position* pos, const Move* move) {
  HashKey k = *key;
  const i32 from = square(move->fromFile, move->fromRank);
  const i32 to = square(move->toFile, move->toRank);
  const i32 code = (*pos)[from];
  const i32 type = side * code;
  const i32 victim = (*pos)[to];
  if (victim != 0) k ^= piecekey(victim, move->toFile, move->toRank);
  Corners corners{from, to, code, -1};
  i32 newEnPassant = 0;
  i32 whiteRights = (*pos)[slotWhiteCastle];
  i32 blackRights = (*pos)[slotBlackCastle];
  if (type == pawn) {
    if (victim == 0 && move->toFile != move->fromFile)
      k ^= piecekey(-side * pawn, move->toFile, move->fromRank);
    if (move->toRank == 0 || move->toRank == lastRank) corners.toCode = side * move->promotion;
    if ((move->toRank - move->fromRank) * side == doubleStep)
      newEnPassant = (move->toFile + 1) * side;
  } else if (type == king) {
    const i32 step = move->toFile - move->fromFile;
    if (step == castlingStep || step == -castlingStep) {
      const i32 rookFile = step > 0 ? kingSideRookFile : queenSideRookFile;
      const i32 rookTarget = step > 0 ? kingSideRookTarget : queenSideRookTarget;
      k ^= piecekey(side * rook, rookFile, move->toRank);
      k ^= piecekey(side * rook, rookTarget, move->toRank);
      corners.rookFrom = square(rookFile, move->toRank);
    }
    (side == white ? whiteRights : blackRights) = 0;
  }
  k ^= piecekey(corners.toCode, move->toFile, move->toRank);
  k ^= piecekey(code, move->fromFile, move->fromRank);

  const i32 oldWhite = (*pos)[slotWhiteCastle];
  const i32 oldBlack = (*pos)[slotBlackCastle];
  // Rights held match their rooks, so only a move from or to a corner (or a
  // king move) can change them.
  const std::uint64_t touched = std::uint64_t{1} << from | std::uint64_t{1} << to;
  if ((oldWhite | oldBlack) != 0 && (type == king || (touched & cornerSquares) != 0)) {
    if (oldWhite != 0) whiteRights = rightsafter(pos, corners, white, whiteRights);
    if (oldBlack != 0) blackRights = rightsafter(pos, corners, black, blackRights);
    rekey(&k, zobristCastle[castlerow(white)], oldWhite - 1, whiteRights - 1);
    rekey(&k, zobristCastle[castlerow(black)], oldBlack - 1, blackRights - 1);
  }
  const i32 oldEnPassant = pos->enpassant();
  if (oldEnPassant != newEnPassant) {
    if (oldEnPassant != 0) k ^= zobristEnPassant[enpassantindex(oldEnPassant)];
    if (newEnPassant != 0) k ^= zobristEnPassant[enpassantindex(newEnPassant)];
  }
#ifndef NDEBUG
  Position after;
  HashKey made = *key;
  positionafter(pos, side, move, &after, &made);
  assert(k == made);
#endif
  return k;
}

}  // namespace talvik
