// Making and taking back a move. makemove keeps board, king slots, castling
// rights, en-passant slot, key, material, lists and map current in one pass;
// unmakemove restores board, king slots, lists and map only (the caller
// restores slots 68..70, the key and the material from its copies).
//
// Both are built from a few square primitives so that every change of a
// square goes with the matching change of the key and of the lists.
#include <cassert>

#include "position/consistency.h"
#include "position/geometry.h"
#include "position/keys.h"
#include "position/position.h"
#include "position/shortcuts.h"

namespace talvik {

namespace {

// ---- square primitives ----

constexpr std::uint64_t squarebit(i32 file, i32 rank) {
  return std::uint64_t{1} << square(file, rank);
}

// flippiecebits for a piece whose side index and type are known.
[[gnu::always_inline]] inline void flipownbits(Position* pos, i32 si, i32 type,
                                               std::uint64_t squares) {
  pos->pieceBits[si][0] ^= squares;
  pos->pieceBits[si][type] ^= squares;
}

// Put code on an empty square (or one whose piece has already left the
// bitboards) and key it in.
[[gnu::always_inline]] inline void placepiece(HashKey* key, Position* pos, i32 code, i32 file,
                                              i32 rank) {
  pos->at(file, rank) = code;
  flippiecebits(pos, code, squarebit(file, rank));
  foldkey(key, piecekey(code, file, rank));
}

// Empty a square and key its piece out.
[[gnu::always_inline]] inline void liftpiece(HashKey* key, Position* pos, i32 file, i32 rank) {
  const i32 code = pos->at(file, rank);
  foldkey(key, piecekey(code, file, rank));
  flippiecebits(pos, code, squarebit(file, rank));
  pos->at(file, rank) = 0;
}

// Side's piece of the type moved from an empty-to-be square to an empty one
// (or one whose piece has already left the bitboards): both squares' bits in
// one flip.
[[gnu::always_inline]] inline void movepiece(HashKey* key, Position* pos, i32 side, i32 type,
                                             i32 fromFile, i32 fromRank, i32 toFile, i32 toRank) {
  const i32 code = side * type;
  pos->at(toFile, toRank) = code;
  pos->at(fromFile, fromRank) = 0;
  flipownbits(pos, sideindex(side), type,
              squarebit(fromFile, fromRank) | squarebit(toFile, toRank));
  foldkey(key, piecekey(code, toFile, toRank));
  foldkey(key, piecekey(code, fromFile, fromRank));
}

// The piece of side index si moved from one square to another: its entry
// follows it and the destination's map word names it.
[[gnu::always_inline]] inline void moveentry(PieceList* lists, SquareIndexMap* map, i32 si,
                                             i32 fromFile, i32 fromRank, i32 toFile, i32 toRank) {
  const i32 entry = (*map)[square(fromFile, fromRank)];
  (*map)[square(toFile, toRank)] = entry;
  lists->file(si, entry) = toFile;
  lists->rank(si, entry) = toRank;
}

// The piece on the square is captured: remember its entry, mark it -1.
[[gnu::always_inline]] inline void captureentry(PieceList* lists, const SquareIndexMap* map,
                                                i32 si, i32 file, i32 rank, i32* capturedEntry) {
  *capturedEntry = (*map)[square(file, rank)];
  lists->file(si, *capturedEntry) = -1;
}

// A captured piece comes back to its square under its old entry number.
[[gnu::always_inline]] inline void restoreentry(PieceList* lists, SquareIndexMap* map, i32 si,
                                                i32 entry, i32 file, i32 rank) {
  (*map)[square(file, rank)] = entry;
  lists->file(si, entry) = file;
  lists->rank(si, entry) = rank;
}

// ---- rights and keys ----

// A right stays only while its rook stands on its corner.
[[gnu::always_inline]] inline i32 maskedrights(const Position* pos, i32 side, i32 rights) {
  const i32 home = side == white ? 0 : lastRank;
  if (pos->at(queenSideRookFile, home) != side * rook) rights &= castleKingSide;
  if (pos->at(kingSideRookFile, home) != side * rook) rights &= castleQueenSide;
  return rights;
}

[[gnu::always_inline]] inline void rekeycastling(HashKey* key, i32 row, i32 oldValue,
                                                 i32 newValue) {
  if (oldValue == newValue) return;
  foldkey(key, castlekey(row, oldValue));
  foldkey(key, castlekey(row, newValue));
}

[[gnu::always_inline]] inline void rekeyenpassant(HashKey* key, i32 oldValue, i32 newValue) {
  if (oldValue == newValue) return;
  foldkey(key, enpassantkey(oldValue));
  foldkey(key, enpassantkey(newValue));
}

// The rook's half of a castling move, on the board, the key and the lists.
[[gnu::always_inline]] inline void castlerook(HashKey* key, i32 side, Position* pos,
                                              PieceList* lists, SquareIndexMap* map, i32 rookFile,
                                              i32 rookTarget, i32 rank) {
  movepiece(key, pos, side, rook, rookFile, rank, rookTarget, rank);
  moveentry(lists, map, sideindex(side), rookFile, rank, rookTarget, rank);
}

[[gnu::always_inline]] inline void uncastlerook(i32 side, Position* pos, PieceList* lists,
                                                SquareIndexMap* map, i32 rookFile, i32 rookTarget,
                                                i32 rank) {
  pos->at(rookTarget, rank) = 0;
  pos->at(rookFile, rank) = side * rook;
  flippiecebits(pos, side * rook, squarebit(rookTarget, rank) | squarebit(rookFile, rank));
  moveentry(lists, map, sideindex(side), rookTarget, rank, rookFile, rank);
}

// The bodies of makemove and unmakemove, built into playmove and takeback
// too, which the search calls at every node.
[[gnu::always_inline]] inline void makemovebody(HashKey* key, i32 side, Position* pos,
                                                PieceList* lists, SquareIndexMap* map,
                                                i32 fromFile, i32 fromRank, i32 toFile, i32 toRank,
                                                i32 promotion, Material* material,
                                                i32* capturedEntry) {
  const i32 own = sideindex(side);
  const i32 opponent = 1 - own;
  const i32 oldWhiteRights = (*pos)[slotWhiteCastle];
  const i32 oldBlackRights = (*pos)[slotBlackCastle];
  const i32 oldEnPassant = pos->enpassant();
  i32 newEnPassant = 0;

  const i32 victim = pos->at(toFile, toRank);
  if (victim != 0) {
    flipownbits(pos, opponent, -side * victim, squarebit(toFile, toRank));
    foldkey(key, piecekey(victim, toFile, toRank));
    (*material)[opponent] -= pieceValue[victim < 0 ? -victim : victim];
    captureentry(lists, map, opponent, toFile, toRank, capturedEntry);
  }

  const i32 type = side * pos->at(fromFile, fromRank);
  if (type == pawn) {
    if (victim == 0 && toFile != fromFile) {
      captureentry(lists, map, opponent, toFile, fromRank, capturedEntry);
      liftpiece(key, pos, toFile, fromRank);
      (*material)[opponent] -= pieceValue[pawn];
    }
    if (toRank == 0 || toRank == lastRank) {
      placepiece(key, pos, side * promotion, toFile, toRank);
      (*material)[own] += pieceValue[promotion] - pieceValue[pawn];
      liftpiece(key, pos, fromFile, fromRank);
    } else {
      movepiece(key, pos, side, pawn, fromFile, fromRank, toFile, toRank);
    }
    if ((toRank - fromRank) * side == doubleStep) newEnPassant = (toFile + 1) * side;
  } else if (type == king) {
    pos->kingfile(side) = toFile;
    pos->kingrank(side) = toRank;
    if (toFile - fromFile == castlingStep)
      castlerook(key, side, pos, lists, map, kingSideRookFile, kingSideRookTarget, toRank);
    if (toFile - fromFile == -castlingStep)
      castlerook(key, side, pos, lists, map, queenSideRookFile, queenSideRookTarget, toRank);
    movepiece(key, pos, side, king, fromFile, fromRank, toFile, toRank);
    pos->castling(side) = 0;
  } else {
    movepiece(key, pos, side, type, fromFile, fromRank, toFile, toRank);
  }
  moveentry(lists, map, own, fromFile, fromRank, toFile, toRank);

  // A right goes with its rook: only a move from or to a corner can take one.
  if ((oldWhiteRights | oldBlackRights) != 0) {
    if (((squarebit(fromFile, fromRank) | squarebit(toFile, toRank)) & cornerSquares) != 0) {
      if (oldWhiteRights != 0)
        (*pos)[slotWhiteCastle] = maskedrights(pos, white, (*pos)[slotWhiteCastle]);
      if (oldBlackRights != 0)
        (*pos)[slotBlackCastle] = maskedrights(pos, black, (*pos)[slotBlackCastle]);
    }
    assert((*pos)[slotWhiteCastle] == maskedrights(pos, white, (*pos)[slotWhiteCastle]) &&
           (*pos)[slotBlackCastle] == maskedrights(pos, black, (*pos)[slotBlackCastle]));
    rekeycastling(key, castlerow(white), oldWhiteRights, (*pos)[slotWhiteCastle]);
    rekeycastling(key, castlerow(black), oldBlackRights, (*pos)[slotBlackCastle]);
  }

  pos->enpassant() = newEnPassant;
  rekeyenpassant(key, oldEnPassant, newEnPassant);
}

[[gnu::always_inline]] inline void unmakemovebody(i32 side, Position* pos, PieceList* lists,
                                                  SquareIndexMap* map, i32 fromFile, i32 fromRank,
                                                  i32 toFile, i32 toRank, i32 promotion,
                                                  i32 capturedPiece, i32 capturedEntry) {
  const i32 own = sideindex(side);
  const i32 opponent = 1 - own;
  const std::uint64_t toBit = squarebit(toFile, toRank);
  if (promotion != 0) {
    flippiecebits(pos, side * promotion, toBit);
    flippiecebits(pos, side * pawn, toBit);
    pos->at(toFile, toRank) = side * pawn;
  }

  const i32 type = side * pos->at(toFile, toRank);
  if (type == pawn) {
    if (capturedPiece == 0 && toFile != fromFile) {
      pos->at(toFile, fromRank) = -side * pawn;
      flippiecebits(pos, -side * pawn, squarebit(toFile, fromRank));
      restoreentry(lists, map, opponent, capturedEntry, toFile, fromRank);
    }
  } else if (type == king) {
    pos->kingfile(side) = fromFile;
    pos->kingrank(side) = fromRank;
    if (toFile - fromFile == castlingStep)
      uncastlerook(side, pos, lists, map, kingSideRookFile, kingSideRookTarget, toRank);
    if (toFile - fromFile == -castlingStep)
      uncastlerook(side, pos, lists, map, queenSideRookFile, queenSideRookTarget, toRank);
  }
  pos->at(fromFile, fromRank) = side * type;
  flipownbits(pos, own, type, squarebit(fromFile, fromRank) | toBit);
  moveentry(lists, map, own, toFile, toRank, fromFile, fromRank);

  pos->at(toFile, toRank) = capturedPiece;
  if (capturedPiece != 0) {
    flipownbits(pos, opponent, -side * capturedPiece, toBit);
    restoreentry(lists, map, opponent, capturedEntry, toFile, toRank);
  }
  // Slots 68..70, the key and the material are still the caller's to
  // restore; the rights left in the slots are at most those before the move,
  // so they fit the rooks already.
  assert(positionok(pos, lists, map, nullptr, nullptr, nullptr));
}

}  // namespace

void makemove(HashKey* key, i32 side, Position* pos, PieceList* lists, SquareIndexMap* map,
              i32 fromFile, i32 fromRank, i32 toFile, i32 toRank, i32 promotion,
              Material* material, i32* capturedEntry) {
  makemovebody(key, side, pos, lists, map, fromFile, fromRank, toFile, toRank, promotion, material,
               capturedEntry);
}

void unmakemove(i32 side, Position* pos, PieceList* lists, SquareIndexMap* map, i32 fromFile,
                i32 fromRank, i32 toFile, i32 toRank, i32 promotion, i32 capturedPiece,
                i32 capturedEntry) {
  unmakemovebody(side, pos, lists, map, fromFile, fromRank, toFile, toRank, promotion,
                 capturedPiece, capturedEntry);
}

void playmove(const Move* move, i32 side, HashKey* key, Material* material, Position* pos,
              PieceList* lists, SquareIndexMap* map, MoveUndo* undo) {
  // The saves and the captured entry in locals, stored once at the end, so
  // that no store of theirs makes the body read the board again.
  const i32 captured = pos->at(move->toFile, move->toRank);
  const MoveUndo saved{
      captured, 0, {(*pos)[slotWhiteCastle], (*pos)[slotBlackCastle]}, (*pos)[slotEnPassant]};
  i32 capturedEntry = 0;
  makemovebody(key, side, pos, lists, map, move->fromFile, move->fromRank, move->toFile,
               move->toRank, move->promotion, material, &capturedEntry);
  *undo = saved;
  undo->capturedEntry = capturedEntry;
}

void takeback(const Move* move, i32 side, Position* pos, PieceList* lists, SquareIndexMap* map,
              const MoveUndo* undo) {
  // The saves read before the board is written, for the same reason.
  const MoveUndo saved = *undo;
  unmakemovebody(side, pos, lists, map, move->fromFile, move->fromRank, move->toFile, move->toRank,
                 move->promotion, saved.captured, saved.capturedEntry);
  (*pos)[slotWhiteCastle] = saved.castling[0];
  (*pos)[slotBlackCastle] = saved.castling[1];
  (*pos)[slotEnPassant] = saved.enPassant;
}

void positionafter(const Position* pos, i32 side, const Move* move, Position* after,
                   HashKey* key) {
  *after = *pos;
  PieceList lists;
  SquareIndexMap map;
  buildlists(after, &lists, &map);
  Material material{{0, 0}};
  i32 capturedEntry = 0;
  makemove(key, side, after, &lists, &map, move->fromFile, move->fromRank, move->toFile,
           move->toRank, move->promotion, &material, &capturedEntry);
}

}  // namespace talvik
