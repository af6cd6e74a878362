// Board geometry: whether a square is on the board, the knight's and the
// king's steps, and the files and ranks that castling and pawn moves use.
#pragma once

#include "position/position.h"

namespace talvik {

// A step as (file, rank) offsets.
struct Step {
  i32 file;
  i32 rank;
};

constexpr bool onboard(i32 file, i32 rank) {
  return file >= 0 && file < 8 && rank >= 0 && rank < 8;
}

// The knight's steps, in the order the generator lists its moves and the
// attack test, the threats and the exchange meet its squares.
inline constexpr Step knightSteps[8] = {{-1, 2}, {-1, -2}, {1, 2},   {1, -2},
                                        {2, -1}, {2, 1},   {-2, -1}, {-2, 1}};

// The king's steps, clockwise from straight up.
inline constexpr Step kingSteps[8] = {{0, 1},  {1, 1},   {1, 0},  {1, -1},
                                      {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};

// Castling moves the king two files and the rook from its corner to the
// square the king passed; a pawn's double step crosses two ranks; the last
// rank in White's view (Black's is its mirror).
constexpr i32 kingSideRookFile = 7;
constexpr i32 kingSideRookTarget = 5;
constexpr i32 queenSideRookFile = 0;
constexpr i32 queenSideRookTarget = 3;
constexpr i32 castlingStep = 2;
constexpr i32 doubleStep = 2;
constexpr i32 lastRank = 7;

}  // namespace talvik
