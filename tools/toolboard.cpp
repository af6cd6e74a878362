// Positions for the tools: FEN words read through the program's own reader.
#include "toolboard.h"

#include <cstdio>

#include "position/fen.h"

namespace talvik::tools {

// A position is filled in first, from joined FEN words or as the start position, and setposition
// then sets up the key, lists, map and material that go with it.
std::string joinedwords(int count, char** words) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ' ';
    text += words[i];
  }
  return text;
}

bool readtoolboard(const std::string& fen, const char* tool, ToolBoard* b) {
  b->pos = Position{};
  const char* whatIsWrong = "";
  // On refusal the function returns before setposition, so the key, lists, map and material are
  // not set up and the caller must not use the board.
  if (!readfen(fen.c_str(), &b->pos, &whatIsWrong)) {
    std::printf("Error (invalid position, %s): %s\n", whatIsWrong, tool);
    return false;
  }
  setposition(&b->key, &b->pos, &b->lists, &b->map, &b->material);
  return true;
}

void starttoolboard(ToolBoard* b) {
  initboard(&b->pos);
  setposition(&b->key, &b->pos, &b->lists, &b->map, &b->material);
}

}  // namespace talvik::tools
