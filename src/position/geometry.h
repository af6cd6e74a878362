// Board geometry: whether a square is on the board, and the knight's and the
// king's steps.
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

}  // namespace talvik
