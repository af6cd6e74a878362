// Small boards for the table, validation and ordering tests: pieces placed by
// square name, no castling rights, no en-passant slot, White to move.
#pragma once

#include <initializer_list>
#include <utility>

#include "position/position.h"

namespace talvik::test {

struct Placed {
  const char* square;  // "e1"
  i32 code;
};

inline i32 filesof(const char* sq) { return sq[0] - 'a'; }
inline i32 ranksof(const char* sq) { return sq[1] - '1'; }

inline Position boardwith(std::initializer_list<Placed> pieces) {
  Position pos{};
  for (const Placed& p : pieces) {
    const i32 f = filesof(p.square);
    const i32 r = ranksof(p.square);
    pos.at(f, r) = p.code;
    if (p.code == king) {
      pos.kingfile(white) = f;
      pos.kingrank(white) = r;
    } else if (p.code == -king) {
      pos.kingfile(black) = f;
      pos.kingrank(black) = r;
    }
  }
  pos.sidetomove() = white;
  return pos;
}

// A move from its coordinate text, "e2e4" or "e7e8q".
inline Move movefrom(const char* text) {
  i32 promotion = 0;
  switch (text[4]) {
    case 'n':
      promotion = knight;
      break;
    case 'b':
      promotion = bishop;
      break;
    case 'r':
      promotion = rook;
      break;
    case 'q':
      promotion = queen;
      break;
    default:
      break;
  }
  return Move{text[0] - 'a', text[1] - '1', text[2] - 'a', text[3] - '1', promotion};
}

}  // namespace talvik::test
