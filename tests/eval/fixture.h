// Positions for the evaluation tests, set up from the placement, side and
// castling fields of a FEN string, and their colour-mirrored twins.
#pragma once

#include <string>

#include "eval/eval.h"
#include "eval/frame.h"
#include "fenboard.h"
#include "position/position.h"

namespace talvik::test {

// Prepares the tables every evaluation needs; safe to call repeatedly.
void prepareevaluation();

// "placement side castling ..." as in FEN, read by scanboard (some boards
// here leave the side not to move in check); fields after the castling
// field are ignored, a missing side is White, a missing castling field is
// "-". Castling rights whose rook has left its corner are dropped. Returns
// false unless each side has exactly one king; board() then returns a board
// whose side is 0.
bool loadboard(const std::string& fen, Board* board);
Board board(const std::string& fen);

// Placement, side and castling fields of the board, for messages.
std::string fenof(const Board& board);

// Ranks flipped, colours swapped, side to move and castling rights swapped;
// set up afresh.
Board mirrored(const Board& board);

// evaluate with window 0; returns the White-view result.
i32 evaluatefully(Board* board);

// Runs the first-pass rule of the one piece on `square` in a fresh frame;
// the frame's term account then holds that piece's first-pass terms alone.
const EvalFrame& firstpassof(Board* board, const char* square);

// The square of a name such as "e4".
constexpr i32 sq(const char* name) { return square(name[0] - 'a', name[1] - '1'); }

}  // namespace talvik::test
