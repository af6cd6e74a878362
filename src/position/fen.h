// Reading a position from FEN text, and the admission test that every
// position read from outside (FEN text, a saved game's start position) must
// pass before it may reach setposition or the move generator.
#pragma once

#include "position/position.h"

namespace talvik {

// Reads the board, side, castling and en-passant fields of FEN text into
// *pos, leniently: an empty rank run is an empty rank, any side letter but
// 'w' is Black, the en-passant digit and everything after the en-passant
// field are ignored. Castling rights are masked by the rooks on the corners.
// Never fails and never reads past the end of the text's first line (the
// NUL or newline); the king slots are left for admitposition to fill.
void scanfen(const char* text, Position* pos);

// Piece code of a board letter (PNBRQK White, pnbrqk Black), 0 for any other
// character.
i32 fenpiece(char c);

// Clears every castling bit whose rook is not on its corner.
void maskcastling(Position* pos);

// The admission test. Records the kings' squares in slots 64..67, then
// returns 1 when the position is sound: piece codes valid, one king and at
// most 16 pieces a side, no pawn on rank 1 or 8, side to move +1 or -1,
// castling values 0..3 with their rooks in the corners, an en-passant slot
// that names a double step just made by the side not to move (pawn beside
// the capture square, the passed-over and start squares empty), and the
// side not to move not in check. Otherwise returns 0 and points
// *whatIsWrong at a description of the first fault found.
i32 admitposition(Position* pos, const char** whatIsWrong);

// scanfen followed by admitposition: 1 with *pos ready for setposition, or
// 0 with *whatIsWrong set (and *pos not to be used).
i32 readfen(const char* text, Position* pos, const char** whatIsWrong);

}  // namespace talvik
