// The key after a move, worked out from the move and the board before it, so
// that a table entry can be looked up without making the move.
#include <bit>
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

// Keys as one word, so that the terms fold with one exclusive or each.
std::uint64_t word(const HashKey& key) { return std::bit_cast<std::uint64_t>(key); }

}  // namespace

HashKey keyaftermove(const HashKey* key, i32 side, const Position* pos, const Move* move) {
  const i32 from = square(move->fromFile, move->fromRank);
  const i32 to = square(move->toFile, move->toRank);
  const i32 code = (*pos)[from];
  const i32 type = side * code;
  const i32 victim = (*pos)[to];
  const HashKey* moverKeys = pieceSquareKey[code + codeRowOffset];
  // The mover leaves from and lands on to, the victim (the empty code's key
  // is zero) leaves to, and the en-passant slot before the move is cleared:
  // no move can set it again, since only the other side's double step did.
  std::uint64_t k = word(*key) ^ word(moverKeys[from]) ^ word(moverKeys[to]) ^
                    word(piecekeyat(victim, to)) ^ word(enpassantkey(pos->enpassant()));
  Corners corners{from, to, code, -1};
  i32 whiteRights = (*pos)[slotWhiteCastle];
  i32 blackRights = (*pos)[slotBlackCastle];
  if (type == pawn) {
    if (victim == 0 && move->toFile != move->fromFile)
      k ^= word(piecekey(-side * pawn, move->toFile, move->fromRank));
    if (move->toRank == 0 || move->toRank == lastRank) {
      corners.toCode = side * move->promotion;
      k ^= word(moverKeys[to]) ^ word(piecekeyat(corners.toCode, to));
    }
    if ((move->toRank - move->fromRank) * side == doubleStep)
      k ^= word(enpassantkey((move->toFile + 1) * side));
  } else if (type == king) {
    const i32 step = move->toFile - move->fromFile;
    if (step == castlingStep || step == -castlingStep) {
      const i32 rookFile = step > 0 ? kingSideRookFile : queenSideRookFile;
      const i32 rookTarget = step > 0 ? kingSideRookTarget : queenSideRookTarget;
      k ^= word(piecekey(side * rook, rookFile, move->toRank));
      k ^= word(piecekey(side * rook, rookTarget, move->toRank));
      corners.rookFrom = square(rookFile, move->toRank);
    }
    (side == white ? whiteRights : blackRights) = 0;
  }

  const i32 oldWhite = (*pos)[slotWhiteCastle];
  const i32 oldBlack = (*pos)[slotBlackCastle];
  // Rights held match their rooks, so only a move from or to a corner (or a
  // king move) can change them.
  const std::uint64_t touched = std::uint64_t{1} << from | std::uint64_t{1} << to;
  if ((oldWhite | oldBlack) != 0 && (type == king || (touched & cornerSquares) != 0)) {
    if (oldWhite != 0) whiteRights = rightsafter(pos, corners, white, whiteRights);
    if (oldBlack != 0) blackRights = rightsafter(pos, corners, black, blackRights);
    k ^= word(castlekey(castlerow(white), oldWhite)) ^
         word(castlekey(castlerow(white), whiteRights));
    k ^= word(castlekey(castlerow(black), oldBlack)) ^
         word(castlekey(castlerow(black), blackRights));
  }
  const HashKey result = std::bit_cast<HashKey>(k);
#ifndef NDEBUG
  Position after;
  HashKey made = *key;
  positionafter(pos, side, move, &after, &made);
  assert(result == made);
#endif
  return result;
}

}  // namespace talvik
