// A position for a tool, read from the FEN words of its command line, with
// the records the move generator and the evaluation work on.
#pragma once

#include <string>

#include "position/position.h"

namespace talvik::tools {

struct ToolBoard {
  Position pos;
  PieceList lists;
  SquareIndexMap map;
  HashKey key;
  Material material;
};

// The words joined by blanks, as the FEN text the shell split them from.
std::string joinedwords(int count, char** words);

// Why text is no FEN (the program's own reader takes any text and makes
// some position of it): the board field's eight ranks of eight squares, the
// side to move w or b, then optionally the castling field (- or letters of
// KQkq), the en-passant field (- or a square), the two move counts as
// numbers, and nothing after them. Empty when the text has that shape.
std::string fenshapefault(const std::string& fen);

// Reads fen through the FEN reader and its admission test and sets the
// records up from it; prints "Error (invalid position, WHY): TOOL" and
// returns false when the position is refused.
bool readtoolboard(const std::string& fen, const char* tool, ToolBoard* b);

// The start position, with its records.
void starttoolboard(ToolBoard* b);

}  // namespace talvik::tools
