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

// Reads fen through the FEN reader and its admission test and sets the
// records up from it; prints "Error (invalid position, WHY): TOOL" and
// returns false when the position is refused.
bool readtoolboard(const std::string& fen, const char* tool, ToolBoard* b);

// The start position, with its records.
void starttoolboard(ToolBoard* b);

}  // namespace talvik::tools
