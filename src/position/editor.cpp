// The position editor's rules on a working Position: one editing word, and
// the tidying that ends an edit.
#include "position/editor.h"

#include "position/fen.h"

namespace talvik {

namespace {

// Type of an editing word's piece letter (upper case only), 0 for any other
// character.
i32 editpiece(char c) { return c >= 'A' && c <= 'Z' ? fenpiece(c) : 0; }

// The slot (f + 1) * s stands for side s's pawn just moved two squares on
// file f; it stays only while that pawn stands there with the two squares
// behind it empty and the other side to move.
bool enpassantshown(const Position* work) {
  const i32 slot = work->enpassant();
  if (slot < -maxEnPassant || slot > maxEnPassant) return false;
  const i32 mover = slot > 0 ? white : black;
  if (mover == work->sidetomove()) return false;
  const i32 file = (slot > 0 ? slot : -slot) - 1;
  const i32 landed = mover == white ? 3 : 4;
  return work->at(file, landed) == mover * pawn && work->at(file, landed - mover) == 0 &&
         work->at(file, landed - 2 * mover) == 0;
}

}  // namespace

bool applyeditword(const char* word, i32* colour, Position* work) {
  const char first = word[0];
  const char fileLetter = first != '\0' ? word[1] : '\0';
  const char rankDigit = fileLetter != '\0' ? word[2] : '\0';
  const i32 file = fileLetter >= 'a' && fileLetter <= 'h' ? fileLetter - 'a' : 0;
  const i32 rank = rankDigit >= '1' && rankDigit <= '8' ? rankDigit - '1' : 0;
  if (first == '#') {
    for (i32 i = 0; i < 64; ++i) putsquare(work, i, 0);
  } else if (editpiece(first) != 0) {
    putsquare(work, square(file, rank), *colour * editpiece(first));
  } else if (first == 'x') {
    putsquare(work, square(file, rank), 0);
  } else if (first == 'c') {
    *colour = -*colour;
  } else {
    return false;
  }
  return true;
}

void tidyedit(Position* work) {
  maskcastling(work);
  if (work->enpassant() != 0 && !enpassantshown(work)) work->enpassant() = 0;
}

}  // namespace talvik
