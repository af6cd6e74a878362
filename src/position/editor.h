// The position editor's rules on a working Position: the X-/WinBoard
// editing words and the tidying that ends every edit.
#pragma once

#include "position/position.h"

namespace talvik {

// One editing word: '#' empties the board, P N B R Q K put a piece of
// *colour on the square named by the word's second and third characters, x
// empties it, c switches *colour. False for any other word: editing ends.
bool applyeditword(const char* word, i32* colour, Position* work);

// Castling rights whose rook left its corner are dropped, and so is an
// en-passant slot whose double step the board no longer shows.
void tidyedit(Position* work);

}  // namespace talvik
