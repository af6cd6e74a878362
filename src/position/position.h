// Position and rules: the records every part of the program sees a chess
// position in, and the routines that set up, change and list moves of one.
//
// Codes: piece 0 empty, 1 pawn .. 6 king for White, negated for Black.
// Side +1 White, -1 Black; side index 1 White, 0 Black. A square is
// (file 0..7, rank 0..7) with board index file * 8 + rank.
#pragma once

#include <cstdint>

namespace talvik {

using i32 = std::int32_t;
using u32 = std::uint32_t;

constexpr i32 white = 1;
constexpr i32 black = -1;

constexpr i32 pawn = 1;
constexpr i32 knight = 2;
constexpr i32 bishop = 3;
constexpr i32 rook = 4;
constexpr i32 queen = 5;
constexpr i32 king = 6;

// The value that stands for "none" or "not yet known" in maps and searches.
constexpr i32 none = 1000000000;

constexpr i32 sideindex(i32 side) { return side == white ? 1 : 0; }
constexpr i32 square(i32 file, i32 rank) { return file * 8 + rank; }

// pieceValue[type], type 1..6; slot 0 unused.
inline constexpr i32 pieceValue[7] = {0, 1000, 3000, 3000, 5000, 9000, 12000};
// The king's value: every material total includes its own king.
inline constexpr i32 kingValue = pieceValue[king];
inline constexpr i32 pawnValue = pieceValue[pawn];

// Slots of a Position beyond the 64 board squares.
constexpr i32 slotWhiteKingFile = 64;
constexpr i32 slotWhiteKingRank = 65;
constexpr i32 slotBlackKingFile = 66;
constexpr i32 slotBlackKingRank = 67;
constexpr i32 slotWhiteCastle = 68;
constexpr i32 slotBlackCastle = 69;
constexpr i32 slotEnPassant = 70;
// The en-passant slot holds (file + 1) * side, so at most this far from 0.
constexpr i32 maxEnPassant = 8;
constexpr i32 slotSideToMove = 71;
constexpr i32 positionSlots = 72;

// Castling values: bit 1 king side (h-file rook), bit 2 queen side (a-file).
constexpr i32 castleKingSide = 1;
constexpr i32 castleQueenSide = 2;

// 72 signed 32-bit slots: 0..63 board, 64..67 king squares, 68/69 castling
// rights, 70 en-passant slot ((file + 1) * side of the last double step, or
// 0), 71 side to move of a set-up position.
//
// Beside the board, its pieces as bitboards (bit i for board index i):
// pieceBits[side index][type] the squares of that side's pieces of the type,
// pieceBits[side index][0] all of that side's squares. The board is the
// record; the bits follow it through putsquare and buildbitboards, the only
// ways the position routines change a square, and positionok compares them.
struct Position {
  i32 slot[positionSlots];
  std::uint64_t pieceBits[2][7];

  constexpr i32& operator[](i32 i) { return slot[i]; }
  constexpr i32 operator[](i32 i) const { return slot[i]; }
  constexpr i32& at(i32 file, i32 rank) { return slot[file * 8 + rank]; }
  constexpr i32 at(i32 file, i32 rank) const { return slot[file * 8 + rank]; }
  // King slots of side s: file 65 - s, rank 66 - s.
  constexpr i32& kingfile(i32 side) { return slot[65 - side]; }
  constexpr i32& kingrank(i32 side) { return slot[66 - side]; }
  constexpr i32 kingfile(i32 side) const { return slot[65 - side]; }
  constexpr i32 kingrank(i32 side) const { return slot[66 - side]; }
  // Castling slot of side s: 68 White, 69 Black.
  constexpr i32& castling(i32 side) { return slot[side == white ? 68 : 69]; }
  constexpr i32 castling(i32 side) const { return slot[side == white ? 68 : 69]; }
  constexpr i32& enpassant() { return slot[slotEnPassant]; }
  constexpr i32 enpassant() const { return slot[slotEnPassant]; }
  constexpr i32& sidetomove() { return slot[slotSideToMove]; }
  constexpr i32 sidetomove() const { return slot[slotSideToMove]; }

  friend constexpr bool operator==(const Position&, const Position&) = default;
};

// Two lists of 17 (file, rank) pairs, Black's first (words 0..33), then
// White's (34..67). Pair 0 holds the count; pairs 1..count are the entries.
// A captured piece keeps its entry with file -1.
constexpr i32 pieceListWords = 68;
constexpr i32 pieceListMaxEntries = 16;

struct PieceList {
  i32 word[pieceListWords];

  constexpr i32& count(i32 sideIndex) { return word[34 * sideIndex]; }
  constexpr i32 count(i32 sideIndex) const { return word[34 * sideIndex]; }
  constexpr i32& file(i32 sideIndex, i32 entry) { return word[34 * sideIndex + 2 * entry]; }
  constexpr i32 file(i32 sideIndex, i32 entry) const { return word[34 * sideIndex + 2 * entry]; }
  constexpr i32& rank(i32 sideIndex, i32 entry) { return word[34 * sideIndex + 2 * entry + 1]; }
  constexpr i32 rank(i32 sideIndex, i32 entry) const {
    return word[34 * sideIndex + 2 * entry + 1];
  }

  friend constexpr bool operator==(const PieceList&, const PieceList&) = default;
};

// For an occupied square, the number of its piece's entry in its side's list.
// Words of empty squares are stale.
struct SquareIndexMap {
  i32 word[64];

  constexpr i32& operator[](i32 i) { return word[i]; }
  constexpr i32 operator[](i32 i) const { return word[i]; }
};

// From file, from rank, to file, to rank, promotion type (2..5 or 0).
struct Move {
  i32 fromFile;
  i32 fromRank;
  i32 toFile;
  i32 toRank;
  i32 promotion;

  friend constexpr bool operator==(const Move&, const Move&) = default;
};

// The largest number of moves genmoves can write for one position. 218 legal
// moves is the known maximum; pseudo-legal moves (pinned pieces, moves into
// check that are not king steps) can add more. A side has at most 16 pieces:
// 9 queens (27 each), 2 rooks (14), 2 bishops (13), 2 knights (8) and a king
// (8, plus 2 castlings) bound the count by 9*27 + 28 + 26 + 16 + 10 = 323.
constexpr i32 moveListCapacity = 324;

struct MoveList {
  Move move[moveListCapacity];

  constexpr Move& operator[](i32 i) { return move[i]; }
  constexpr const Move& operator[](i32 i) const { return move[i]; }
};

// The 64-bit Zobrist key, low word first. No side-to-move term.
struct HashKey {
  u32 low;
  u32 high;

  constexpr HashKey& operator^=(const HashKey& other) {
    low ^= other.low;
    high ^= other.high;
    return *this;
  }
  friend constexpr bool operator==(const HashKey&, const HashKey&) = default;
};

// Material of each side in pieceValue units, kings included:
// word 0 Black, word 1 White.
struct Material {
  i32 side[2];

  constexpr i32& operator[](i32 sideIndex) { return side[sideIndex]; }
  constexpr i32 operator[](i32 sideIndex) const { return side[sideIndex]; }
  friend constexpr bool operator==(const Material&, const Material&) = default;
};

// Flips the bits of a piece code (not 0) on the board indices of `squares`:
// for the primitives that know what a square holds before and after.
inline void flippiecebits(Position* pos, i32 code, std::uint64_t squares) {
  const i32 si = code > 0 ? 1 : 0;
  pos->pieceBits[si][0] ^= squares;
  pos->pieceBits[si][code > 0 ? code : -code] ^= squares;
}

// Writes code on board index sq and keeps the piece bitboards with it.
inline void putsquare(Position* pos, i32 sq, i32 code) {
  const std::uint64_t bit = std::uint64_t{1} << sq;
  const i32 old = pos->slot[sq];
  if (old != 0) {
    const i32 si = old > 0 ? 1 : 0;
    pos->pieceBits[si][0] &= ~bit;
    pos->pieceBits[si][old > 0 ? old : -old] &= ~bit;
  }
  pos->slot[sq] = code;
  if (code != 0) {
    const i32 si = code > 0 ? 1 : 0;
    pos->pieceBits[si][0] |= bit;
    pos->pieceBits[si][code > 0 ? code : -code] |= bit;
  }
}

// ---- set-up (setup.cpp) ----
// The piece bitboards read from the board, after a wholesale change.
void buildbitboards(Position* pos);
void initboard(Position* pos);
void buildlists(const Position* pos, PieceList* lists, SquareIndexMap* map);
void setposition(HashKey* key, Position* pos, PieceList* lists, SquareIndexMap* map,
                 Material* material);

// ---- keys and the random-number generator (keys.cpp) ----
u32 nextrandom();
void initkeys();  // fills the key tables; the first use of nextrandom
HashKey computekey(const Position* pos);

// ---- attack test (attack.cpp) ----
// 1 when no piece of side -s attacks (file, rank); file -1 tests s's king.
i32 safesquare(const Position* pos, i32 side, i32 file, i32 rank);

// ---- make and unmake (makemove.cpp) ----
void makemove(HashKey* key, i32 side, Position* pos, PieceList* lists, SquareIndexMap* map,
              i32 fromFile, i32 fromRank, i32 toFile, i32 toRank, i32 promotion,
              Material* material, i32* capturedEntry);
void unmakemove(i32 side, Position* pos, PieceList* lists, SquareIndexMap* map, i32 fromFile,
                i32 fromRank, i32 toFile, i32 toRank, i32 promotion, i32 capturedPiece,
                i32 capturedEntry);

// What a caller of makemove keeps to take the move back: the captured code
// and entry, and the slots unmakemove does not restore.
struct MoveUndo {
  i32 captured;
  i32 capturedEntry;
  i32 castling[2];  // slots 68 and 69
  i32 enPassant;    // slot 70
};

// makemove with the caller's saves: key and material change in place (pass
// copies to keep the originals); takeback restores board, lists, map and
// slots 68..70, but not the key and the material.
void playmove(const Move* move, i32 side, HashKey* key, Material* material, Position* pos,
              PieceList* lists, SquareIndexMap* map, MoveUndo* undo);
void takeback(const Move* move, i32 side, Position* pos, PieceList* lists, SquareIndexMap* map,
              const MoveUndo* undo);

// ---- move generation (movegen.cpp) ----
// Both return the index of the last move written, -1 for none.
i32 genmoves(i32 side, MoveList* list, Position* pos, const PieceList* lists, i32 mode);
i32 legalmoves(i32 side, MoveList* list, Position* pos, i32 mode);

// ---- notation (notation.cpp) ----
void movetext(i32 fromFile, i32 fromRank, i32 toFile, i32 toRank, i32 promotion, char* text);
i32 parsemove(const char* text, i32 side, const Position* pos, const MoveList* list,
              i32 lastIndex);
// The index of the first move of list 0..lastIndex equal to wanted, or -1.
i32 findmove(const MoveList* list, i32 lastIndex, const Move& wanted);

}  // namespace talvik
