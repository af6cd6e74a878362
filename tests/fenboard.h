// The one board fixture of the tests: a position read from FEN text by the
// program's own reader (with or without the admission test), with the
// records a caller of makemove keeps beside it; the coordinate text of a
// move, and the FEN fields of the lines of an EPD file.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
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

// The position of the FEN text, which must pass the admission test.
inline Position positionfromfen(const std::string& fen) {
  Position pos{};
  const char* what = "";
  EXPECT_EQ(readfen(fen.c_str(), &pos, &what), 1) << fen << ": " << what;
  return pos;
}

// Reads the FEN text into *b and sets its records up, side to move as the
// text says: readfen's result, with *whatIsWrong set and the records left
// alone when the text fails the admission test.
inline i32 readboard(const std::string& fen, Board* b, const char** whatIsWrong) {
  Position pos{};
  if (readfen(fen.c_str(), &pos, whatIsWrong) != 1) return 0;
  b->pos = pos;
  setposition(&b->key, &b->pos, &b->lists, &b->map, &b->material);
  b->side = b->pos.sidetomove();
  return 1;
}

// Reads the FEN text with scanfen alone, for boards the admission test
// would refuse but the evaluation is still studied on (the side not to move
// in check): records the kings' squares and sets the records up. False, with
// *b left alone, unless each side has exactly one king.
inline bool scanboard(const std::string& fen, Board* b) {
  Position pos{};
  scanfen(fen.c_str(), &pos);
  i32 kings[2] = {0, 0};
  for (i32 file = 0; file < 8; ++file) {
    for (i32 rank = 0; rank < 8; ++rank) {
      const i32 code = pos.at(file, rank);
      if (code != king && code != -king) continue;
      const i32 s = code > 0 ? white : black;
      pos.kingfile(s) = file;
      pos.kingrank(s) = rank;
      ++kings[sideindex(s)];
    }
  }
  if (kings[0] != 1 || kings[1] != 1) return false;
  b->pos = pos;
  setposition(&b->key, &b->pos, &b->lists, &b->map, &b->material);
  b->side = b->pos.sidetomove();
  return true;
}

// The board of the FEN text, which must pass the admission test.
inline Board boardfromfen(const std::string& fen) {
  Board b;
  const char* what = "";
  EXPECT_EQ(readboard(fen, &b, &what), 1) << fen << ": " << what;
  return b;
}

inline Board startboard() {
  Board b;
  initboard(&b.pos);
  setposition(&b.key, &b.pos, &b.lists, &b.map, &b.material);
  return b;
}

// The coordinate text of a move: "e2e4", "e7e8q".
inline std::string text(const Move& m) {
  char buffer[6];
  movetext(m.fromFile, m.fromRank, m.toFile, m.toRank, m.promotion, buffer);
  std::string s(buffer);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The FEN fields of every line of an EPD file.
inline std::vector<std::string> epdpositions(const std::string& file) {
  std::ifstream in(file);
  EXPECT_TRUE(in.good()) << file;
  std::vector<std::string> fens;
  std::string line;
  while (std::getline(in, line)) {
    // Board, side, castling and en-passant fields; the operations follow.
    std::string fen;
    size_t at = 0;
    for (int field = 0; field < 4 && at != std::string::npos; ++field) {
      const size_t end = line.find(' ', at);
      fen += (field ? " " : "") + line.substr(at, end == std::string::npos ? end : end - at);
      at = end == std::string::npos ? end : end + 1;
    }
    if (!line.empty()) fens.push_back(fen);
  }
  return fens;
}

// Every position of the EPD test files, and every position one legal move
// after each, handed to visit as a Board with its side to move.
template <typename Visit>
void foreachtestposition(Visit visit) {
  for (const char* file : {"bratko-kopec.epd", "wac.epd"}) {
    for (const std::string& fen : epdpositions(std::string(TALVIK_TEST_DATA) + "/" + file)) {
      Board b = boardfromfen(fen);
      SCOPED_TRACE(fen);
      visit(&b);
      MoveList legal;
      const i32 last = legalmoves(b.side, &legal, &b.pos, 0);
      for (i32 i = 0; i <= last; ++i) {
        Board next = b;
        MoveUndo undo;
        playmove(&legal[i], b.side, &next.key, &next.material, &next.pos, &next.lists, &next.map,
                 &undo);
        next.side = -b.side;
        visit(&next);
      }
    }
  }
}

}  // namespace talvik::test
