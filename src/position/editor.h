// The position editor: the console dialogue (whole ranks, castling rights,
// side to move) and the X-/WinBoard board-editing words both change a
// working copy of the position; finishing the edit tidies it, applies the
// admission test and starts the game from it.
#pragma once

#include "frontend/frontend.h"

namespace talvik {

// The console dialogue on *work (board, castling slots, side to move in
// slot 71), reading numbers from the word reader. Answers out of range
// leave their square, castling value or side as it was.
void editconsole(Position* work, i32 view);

// The X-/WinBoard editing words, read until one that is not an editing
// word (the interface ends with "."), or the end of input.
void editxboard(Position* work);

// One editing word: '#' empties the board, P N B R Q K put a piece of
// *colour on the square named by the word's second and third characters, x
// empties it, c switches *colour. False for any other word: editing ends.
bool applyeditword(const char* word, i32* colour, Position* work);

// Castling rights whose rook left its corner are dropped, and so is an
// en-passant slot whose double step the board no longer shows.
void tidyedit(Position* work);

// tidyedit, then the admission test: on success the game starts afresh
// from *work and 1 is returned; 0 for an invalid position (*g unchanged).
i32 finishedit(Position* work, Game* g);

}  // namespace talvik
