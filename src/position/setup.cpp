// Setting up a position: the start position, the piece lists and square map
// built from the board, and everything else derived from the board.
#include <cassert>

#include "position/material.h"
#include "position/keys.h"
#include "position/position.h"

namespace talvik {

namespace {

// initialBoard[row * 8 + file]: the start position row by row from the top,
// row 0 holding a8..h8 and row 7 a1..h1.
constexpr i32 initialBoard[64] = {
    -4, -2, -3, -5, -6, -3, -2, -4,  //
    -1, -1, -1, -1, -1, -1, -1, -1,  //
    0,  0,  0,  0,  0,  0,  0,  0,   //
    0,  0,  0,  0,  0,  0,  0,  0,   //
    0,  0,  0,  0,  0,  0,  0,  0,   //
    0,  0,  0,  0,  0,  0,  0,  0,   //
    1,  1,  1,  1,  1,  1,  1,  1,   //
    4,  2,  3,  5,  6,  3,  2,  4,   //
};

constexpr i32 bothCastlings = castleKingSide | castleQueenSide;

}  // namespace

void buildbitboards(Position* pos) {
  for (auto& side : pos->pieceBits)
    for (auto& bits : side) bits = 0;
  for (i32 sq = 0; sq < 64; ++sq) {
    const i32 code = (*pos)[sq];
    if (code == 0 || code < -king || code > king)
      continue;  // no piece code: positionok's to report
    const i32 si = code > 0 ? 1 : 0;
    pos->pieceBits[si][0] |= std::uint64_t{1} << sq;
    pos->pieceBits[si][code > 0 ? code : -code] |= std::uint64_t{1} << sq;
  }
}

void initboard(Position* pos) {
  for (i32 file = 0; file < 8; ++file)
    for (i32 rank = 0; rank < 8; ++rank) {
      const i32 code = initialBoard[(7 - rank) * 8 + file];
      pos->at(file, rank) = code;
      if (code == king || code == -king) {
        const i32 side = code > 0 ? white : black;
        pos->kingfile(side) = file;
        pos->kingrank(side) = rank;
      }
    }
  (*pos)[slotWhiteCastle] = bothCastlings;
  (*pos)[slotBlackCastle] = bothCastlings;
  pos->enpassant() = 0;
  pos->sidetomove() = white;
  buildbitboards(pos);
}

// Entries are numbered in board-index order; the generator walks them from
// the highest number down, so this order decides the order of moves.
void buildlists(const Position* pos, PieceList* lists, SquareIndexMap* map) {
  i32 number[2] = {0, 0};
  for (i32 file = 0; file < 8; ++file)
    for (i32 rank = 0; rank < 8; ++rank) {
      const i32 code = pos->at(file, rank);
      if (code == 0) continue;
      const i32 si = code > 0 ? 1 : 0;
      const i32 entry = ++number[si];
      assert(entry <= pieceListMaxEntries);
      lists->file(si, entry) = file;
      lists->rank(si, entry) = rank;
      (*map)[square(file, rank)] = entry;
    }
  lists->count(0) = number[0];
  lists->count(1) = number[1];
}

void setposition(HashKey* key, Position* pos, PieceList* lists, SquareIndexMap* map,
                 Material* material) {
  buildbitboards(pos);
  *key = computekey(pos);
  buildlists(pos, lists, map);
  countmaterial(pos, lists, material);
  applyphaserule(material);
}

}  // namespace talvik
