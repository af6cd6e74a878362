// The position editor's dialogues: the console dialogue (whole ranks,
// castling rights, side to move) and the X-/WinBoard board-editing words both
// change a working copy of the position; finishing the edit tidies it,
// applies the admission test and starts the game from it.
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

// tidyedit, then the admission test: on success the game starts afresh
// from *work and 1 is returned; 0 for an invalid position (*g unchanged).
i32 finishedit(Position* work, Game* g);

}  // namespace talvik
