// Helpers of the position tests: the legal moves of a board as texts.
#pragma once

#include <string>
#include <vector>

#include "fenboard.h"
#include "position/position.h"

namespace talvik::test {

// The texts of the legal moves of the board's side, in list order.
inline std::vector<std::string> legaltexts(Board* b, i32 mode = 0) {
  MoveList list;
  const i32 last = legalmoves(b->side, &list, &b->pos, mode);
  std::vector<std::string> texts;
  for (i32 i = 0; i <= last; ++i) texts.push_back(text(list[i]));
  return texts;
}

}  // namespace talvik::test
