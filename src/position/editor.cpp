// The position editor's two dialogues and the end of an edit.
#include "position/editor.h"

#include <cstdio>

#include "frontend/display.h"
#include "frontend/input.h"
#include "position/fen.h"
#include "position/gamefile.h"

namespace talvik {

namespace {

constexpr i32 firstRow = 1;
constexpr i32 lastRow = 8;
constexpr i32 maxCastlingValue = castleKingSide | castleQueenSide;
constexpr i32 maxEnPassant = 8;

// Type of an editing word's piece letter (upper case only), 0 for any other
// character.
i32 editpiece(char c) { return c >= 'A' && c <= 'Z' ? fenpiece(c) : 0; }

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

bool applyeditword(const char* word, i32* colour, Position* work) {
  const char first = word[0];
  const char fileLetter = first != '\0' ? word[1] : '\0';
  const char rankDigit = fileLetter != '\0' ? word[2] : '\0';
  const i32 file = fileLetter >= 'a' && fileLetter <= 'h' ? fileLetter - 'a' : 0;
  const i32 rank = rankDigit >= '1' && rankDigit <= '8' ? rankDigit - '1' : 0;
  if (first == '#') {
    for (i32 i = 0; i < 64; ++i) (*work)[i] = 0;
  } else if (editpiece(first) != 0) {
    work->at(file, rank) = *colour * editpiece(first);
  } else if (first == 'x') {
    work->at(file, rank) = 0;
  } else if (first == 'c') {
    *colour = -*colour;
  } else {
    return false;
  }
  return true;
}

void editxboard(Position* work) {
  char word[inputWordSize];
  i32 colour = white;
  while (readword(word) && applyeditword(word, &colour, work)) {
  }
}

void tidyedit(Position* work) {
  maskcastling(work);
  if (work->enpassant() != 0 && !enpassantshown(work)) work->enpassant() = 0;
}

i32 finishedit(Position* work, Game* g) {
  tidyedit(work);
  const char* whatIsWrong = nullptr;
  if (!admitposition(work, &whatIsWrong)) return 0;
  startfromposition(g, work);
  return 1;
}

}  // namespace talvik
