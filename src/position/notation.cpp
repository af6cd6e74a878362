// Move text: the fixed five-character coordinate form the program prints,
// and the reader of typed moves (short algebraic first, coordinates second),
// which only ever answers with a move of the given legal list.
#include "position/position.h"

namespace talvik {

namespace {

// The reader looks at positions 0..8 of the text only.
constexpr i32 parseWindow = 9;
constexpr i32 unset = -1;
constexpr i32 noPiece = 0;
constexpr i32 castleText = 4;  // last position of "o-o-o"

// promotionLetter[type]: the letter movetext writes, blank for no promotion.
constexpr char promotionLetter[7] = {' ', ' ', 'n', 'b', 'r', 'q', ' '};

bool isfile(char c) { return c >= 'a' && c <= 'h'; }
bool isrank(char c) { return c >= '1' && c <= '8'; }

// Promotion type of a letter, 0 for any other character.
i32 promotiontype(char c) {
  switch (c) {
    case 'B':
    case 'b':
      return bishop;
    case 'N':
    case 'n':
      return knight;
    case 'Q':
    case 'q':
      return queen;
    case 'R':
    case 'r':
      return rook;
    default:
      return 0;
  }
}

i32 piecetype(char c) {
  switch (c) {
    case 'N':
    case 'n':
      return knight;
    case 'B':
    case 'b':
      return bishop;
    case 'R':
    case 'r':
      return rook;
    case 'Q':
    case 'q':
      return queen;
    case 'K':
    case 'k':
      return king;
    default:
      return noPiece;
  }
}

// The text copied into a window of fixed size, NUL after its end, so that
// every position the readers look at exists.
struct Window {
  char c[parseWindow + 1];
};

Window windowof(const char* text) {
  Window w{};
  for (i32 i = 0; i < parseWindow && text[i] != '\0'; ++i) w.c[i] = text[i];
  return w;
}

// The five values the short reading fills in; -1 where it found none.
Move shortreading(const Window& w, i32 side, const Position* pos, const MoveList* list,
                  i32 lastIndex) {
  Move m{unset, unset, unset, unset, unset};
  i32 p = parseWindow - 1;
  while (p >= 0 && w.c[p] == '\0') --p;
  if (p < 0) return m;

  if ((w.c[p] == 'o' || w.c[p] == 'O') && p >= 1 && w.c[p - 1] == '-') {
    const i32 home = side == white ? 0 : 7;
    return Move{4, home, p == castleText ? 2 : 6, home, 0};
  }

  // A '=' or '/' at position 0 marks nothing.
  m.promotion = 0;
  for (i32 i = p; i >= 1; --i)
    if (w.c[i] == '=' || w.c[i] == '/') {
      const i32 type = promotiontype(w.c[i + 1]);
      m.promotion = type == 0 ? unset : type;
      break;
    }

  i32 q = parseWindow - 1;
  while (q >= 1 && !isrank(w.c[q])) --q;
  if (q < 1 || !isfile(w.c[q - 1])) return m;
  m.toFile = w.c[q - 1] - 'a';
  m.toRank = w.c[q] - '1';

  // Walking left from the to-file letter: separator, from-rank, from-file.
  i32 i = q - 2;
  i32 fromFile = unset;
  i32 fromRank = unset;
  if (i >= 0 && (w.c[i] == 'x' || w.c[i] == '-')) --i;
  if (i >= 0 && isrank(w.c[i])) fromRank = w.c[i--] - '1';
  if (i >= 0 && isfile(w.c[i])) fromFile = w.c[i--] - 'a';
  const i32 type = i < 0 ? pawn : piecetype(w.c[i]);
  if (type == noPiece) return m;

  for (i32 k = 0; k <= lastIndex; ++k) {
    const Move& c = (*list)[k];
    if (c.toFile != m.toFile || c.toRank != m.toRank) continue;
    if (fromRank != unset && c.fromRank != fromRank) continue;
    if (fromFile != unset && c.fromFile != fromFile) continue;
    if (pos->at(c.fromFile, c.fromRank) != side * type) continue;
    m.fromFile = c.fromFile;
    m.fromRank = c.fromRank;
    break;
  }
  return m;
}

Move coordinatereading(const Window& w) {
  Move m;
  m.fromFile = w.c[0] - 'a';
  m.fromRank = w.c[1] - '1';
  const i32 to = (w.c[2] == '-' || w.c[2] == 'x') ? 3 : 2;
  m.toFile = w.c[to] - 'a';
  m.toRank = w.c[to + 1] - '1';
  i32 mark = to + 2;
  if (w.c[mark] == '/' || w.c[mark] == '=') ++mark;
  m.promotion = promotiontype(w.c[mark]);
  return m;
}

}  // namespace

void movetext(i32 fromFile, i32 fromRank, i32 toFile, i32 toRank, i32 promotion, char* text) {
  text[0] = static_cast<char>('a' + fromFile);
  text[1] = static_cast<char>('1' + fromRank);
  text[2] = static_cast<char>('a' + toFile);
  text[3] = static_cast<char>('1' + toRank);
  text[4] = promotion >= 0 && promotion < 7 ? promotionLetter[promotion] : ' ';
  text[5] = '\0';
}

i32 parsemove(const char* text, i32 side, const Position* pos, const MoveList* list,
              i32 lastIndex) {
  const Window w = windowof(text);
  const i32 found = findmove(list, lastIndex, shortreading(w, side, pos, list, lastIndex));
  if (found != -1) return found;
  return findmove(list, lastIndex, coordinatereading(w));
}

i32 findmove(const MoveList* list, i32 lastIndex, const Move& wanted) {
  for (i32 i = 0; i <= lastIndex; ++i)
    if ((*list)[i] == wanted) return i;
  return -1;
}

}  // namespace talvik
