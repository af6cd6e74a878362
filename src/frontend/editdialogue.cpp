// The position editor's dialogues: the console dialogue (whole ranks,
// castling rights, side to move), the X-/WinBoard board-editing words, and
// the end of an edit, which starts the game from the edited position.
#include "frontend/editdialogue.h"

#include <cstdio>

#include "frontend/display.h"
#include "frontend/input.h"
#include "frontend/savedgame.h"
#include "position/editor.h"
#include "position/fen.h"

namespace talvik {

namespace {

constexpr i32 firstRow = 1;
constexpr i32 lastRow = 8;
constexpr i32 maxCastlingValue = castleKingSide | castleQueenSide;

// A number answer, or the given value when none could be read.
long readanswer(long fallback) {
  long value = 0;
  return readlong(&value) ? value : fallback;
}

void editrank(Position* work, i32 rank) {
  std::printf("enter the 8 values (0=none, 1 to 6 for PNBRQK and -1 to -6 for pnbrqk): ");
  for (i32 file = 0; file < 8; ++file) {
    long value = 0;
    if (readlong(&value) && value >= -king && value <= king) {
      work->at(file, rank) = static_cast<i32>(value);
    }
  }
}

void editcastling(Position* work, i32 side) {
  std::printf("enter %s castle (0=none, 1=right, 2=left, 3=both): ",
              side == white ? "White" : "Black");
  long value = -1;
  if (readlong(&value) && value >= 0 && value <= maxCastlingValue) {
    work->castling(side) = static_cast<i32>(value);
  }
}

void editside(Position* work) {
  std::printf("White or Black to move? (1, -1): ");
  long value = 0;
  if (readlong(&value) && (value == white || value == black)) {
    work->sidetomove() = static_cast<i32>(value);
  }
}

}  // namespace

void editconsole(Position* work, i32 view) {
  for (;;) {
    showboard(work, view);
    std::printf("enter #row to change (0=exit): ");
    const long row = readanswer(0);
    if (row < firstRow || row > lastRow) break;
    editrank(work, static_cast<i32>(row - firstRow));
  }
  editcastling(work, white);
  editcastling(work, black);
  editside(work);
}

void editxboard(Position* work) {
  char word[inputWordSize];
  i32 colour = white;
  while (readword(word) && applyeditword(word, &colour, work)) {}
}

i32 finishedit(Position* work, Game* g) {
  tidyedit(work);
  const char* whatIsWrong = nullptr;
  if (!admitposition(work, &whatIsWrong)) return 0;
  newgamefrom(g, work);
  return 1;
}

}  // namespace talvik
