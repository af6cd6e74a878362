// Test helpers: a position with all its records, set up from FEN text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "position/consistency.h"
#include "position/fen.h"
#include "position/position.h"

namespace talvik::test {

inline constexpr const char* startFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// A position with the records a caller of makemove keeps beside it.
struct Board {
  Position pos{};
  PieceList lists{};
  SquareIndexMap map{};
  HashKey key{};
  Material material{};
  i32 side = white;

  bool consistent(const char** what) const {
    return positionok(&pos, &lists, &map, &key, &material, what) == 1;
  }
};

// The board of the FEN text, which must pass the admission test.
inline Board boardfromfen(const std::string& fen) {
  Board b;
  const char* what = "";
  EXPECT_EQ(readfen(fen.c_str(), &b.pos, &what), 1) << fen << ": " << what;
  setposition(&b.key, &b.pos, &b.lists, &b.map, &b.material);
  b.side = b.pos.sidetomove();
  return b;
}

inline Board startboard() {
  Board b;
  initboard(&b.pos);
  setposition(&b.key, &b.pos, &b.lists, &b.map, &b.material);
  return b;
}

inline std::string text(const Move& m) {
  char buffer[6];
  movetext(m.fromFile, m.fromRank, m.toFile, m.toRank, m.promotion, buffer);
  std::string s(buffer);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The texts of the legal moves of the board's side, in list order.
inline std::vector<std::string> legaltexts(Board* b, i32 mode = 0) {
  MoveList list;
  const i32 last = legalmoves(b->side, &list, &b->pos, mode);
  std::vector<std::string> texts;
  for (i32 i = 0; i <= last; ++i) texts.push_back(text(list[i]));
  return texts;
}

// The FEN fields of every line of an EPD file.
std::vector<std::string> epdpositions(const std::string& file);

}  // namespace talvik::test
