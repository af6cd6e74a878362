// Standard algebraic notation of a legal move: the piece letter, as much of
// the origin as tells the piece apart from its twins, the capture mark, the
// promotion, and the check or mate sign.
#include "position/san.h"

#include "position/geometry.h"

namespace talvik {

namespace {

constexpr char pieceLetter[7] = {'\0', '\0', 'N', 'B', 'R', 'Q', 'K'};

struct Writer {
  char* text;
  i32 length;

  void put(char c) {
    if (length < sanTextSize - 1) text[length++] = c;
    text[length] = '\0';
  }
  void put(const char* s) {
    while (*s != '\0') put(*s++);
  }
};

i32 filedistance(const Move& m) {
  return m.toFile > m.fromFile ? m.toFile - m.fromFile : m.fromFile - m.toFile;
}

// Whether the move's target holds an enemy, or it is a pawn's diagonal step
// (en passant leaves the target empty).
bool iscapture(const Position* pos, const Move& m, i32 type) {
  return pos->at(m.toFile, m.toRank) != 0 || (type == pawn && m.fromFile != m.toFile);
}

// Origin letters of a piece move: none when no other piece of the type can
// go there, the file when that tells them apart, else the rank, else both.
void putorigin(const Position* pos, i32 side, const MoveList* list, i32 lastIndex, i32 index,
               i32 type, Writer* w) {
  const Move& m = (*list)[index];
  bool twin = false;
  bool sameFile = false;
  bool sameRank = false;
  for (i32 i = 0; i <= lastIndex; ++i) {
    const Move& other = (*list)[i];
    if (i == index || other.toFile != m.toFile || other.toRank != m.toRank) continue;
    if (pos->at(other.fromFile, other.fromRank) != side * type) continue;
    if (other.fromFile == m.fromFile && other.fromRank == m.fromRank) continue;  // promotions
    twin = true;
    if (other.fromFile == m.fromFile) sameFile = true;
    if (other.fromRank == m.fromRank) sameRank = true;
  }
  if (!twin) return;
  if (!sameFile) {
    w->put(static_cast<char>('a' + m.fromFile));
  } else if (!sameRank) {
    w->put(static_cast<char>('1' + m.fromRank));
  } else {
    w->put(static_cast<char>('a' + m.fromFile));
    w->put(static_cast<char>('1' + m.fromRank));
  }
}

// '+' or '#' when the move checks, nothing otherwise.
char checksign(const Position* pos, i32 side, const Move& m) {
  Position after = *pos;
  PieceList lists;
  SquareIndexMap map;
  HashKey key{0, 0};
  Material material{{0, 0}};
  buildlists(&after, &lists, &map);
  MoveUndo undo;
  playmove(&m, side, &key, &material, &after, &lists, &map, &undo);
  if (safesquare(&after, -side, -1, 0) != 0) return '\0';
  MoveList replies;
  return legalmoves(-side, &replies, &after, 0) < 0 ? '#' : '+';
}

}  // namespace

void movesan(const Position* pos, i32 side, const MoveList* list, i32 lastIndex, i32 index,
             i32 withCheck, char* text) {
  Writer w{text, 0};
  text[0] = '\0';
  const Move& m = (*list)[index];
  const i32 type = side * pos->at(m.fromFile, m.fromRank);
  if (type == king && filedistance(m) == castlingStep) {
    w.put(m.toFile > m.fromFile ? "O-O" : "O-O-O");
  } else {
    const bool capture = iscapture(pos, m, type);
    if (type == pawn) {
      if (capture) w.put(static_cast<char>('a' + m.fromFile));
    } else {
      w.put(pieceLetter[type]);
      putorigin(pos, side, list, lastIndex, index, type, &w);
    }
    if (capture) w.put('x');
    w.put(static_cast<char>('a' + m.toFile));
    w.put(static_cast<char>('1' + m.toRank));
    if (m.promotion != 0) {
      w.put('=');
      w.put(pieceLetter[m.promotion]);
    }
  }
  if (withCheck != 0) {
    const char sign = checksign(pos, side, m);
    if (sign != '\0') w.put(sign);
  }
}

}  // namespace talvik
