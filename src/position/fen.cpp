// FEN reading and the admission test of positions read from outside.
#include "position/fen.h"

namespace talvik {

namespace {

constexpr i32 maxPiecesPerSide = 16;
constexpr i32 lastColumn = 7;
constexpr i32 bothSides[2] = {white, black};

// A cursor over one line of text: it reads NUL at the end of the line and
// never moves past it.
struct LineCursor {
  const char* at;

  char peek() const { return *at == '\n' ? '\0' : *at; }
  void advance() {
    if (peek() != '\0') ++at;
  }
  void skipblanks() {
    while (peek() == ' ' || peek() == '\t') advance();
  }
};

bool isfendigit(char c) { return c >= '1' && c <= '8'; }

// One rank: the longest run of digits 1..8 and piece letters, then the '/'
// that ends it when there is one. An empty run reads as "8" would, so "//"
// is an empty rank and the ranks after it keep their places. The column
// never passes file h, so an overlong run keeps writing there.
void scanrank(LineCursor* in, Position* pos, i32 rank) {
  i32 column = 0;
  for (;;) {
    const char c = in->peek();
    if (isfendigit(c)) {
      for (i32 n = c - '0'; n > 0; --n) {
        pos->at(column, rank) = 0;
        if (column < lastColumn) ++column;
      }
    } else if (fenpiece(c) != 0) {
      pos->at(column, rank) = fenpiece(c);
      if (column < lastColumn) ++column;
    } else {
      break;
    }
    in->advance();
  }
  if (in->peek() == '/') in->advance();
}

void scancastling(LineCursor* in, Position* pos) {
  for (;;) {
    const char c = in->peek();
    if (c == 'K') {
      (*pos)[slotWhiteCastle] |= castleKingSide;
    } else if (c == 'Q') {
      (*pos)[slotWhiteCastle] |= castleQueenSide;
    } else if (c == 'k') {
      (*pos)[slotBlackCastle] |= castleKingSide;
    } else if (c == 'q') {
      (*pos)[slotBlackCastle] |= castleQueenSide;
    } else {
      in->advance();  // the character that ends the field is consumed
      return;
    }
    in->advance();
  }
}

i32 fail(const char** whatIsWrong, const char* what) {
  if (whatIsWrong) *whatIsWrong = what;
  return 0;
}

// Counts pieces and finds the kings; the first fault found, or null.
const char* checkpieces(Position* pos) {
  i32 pieces[2] = {0, 0};
  i32 kings[2] = {0, 0};
  for (i32 file = 0; file < 8; ++file)
    for (i32 rank = 0; rank < 8; ++rank) {
      const i32 code = pos->at(file, rank);
      if (code < -king || code > king) return "a square holds no piece code";
      if (code == 0) continue;
      const i32 side = code > 0 ? white : black;
      const i32 si = sideindex(side);
      ++pieces[si];
      if (side * code == king) {
        ++kings[si];
        pos->kingfile(side) = file;
        pos->kingrank(side) = rank;
      }
      if (side * code == pawn && (rank == 0 || rank == 7))
        return rank == 0 ? "a pawn stands on rank 1" : "a pawn stands on rank 8";
    }
  if (pieces[1] > maxPiecesPerSide) return "White has more than 16 pieces";
  if (pieces[0] > maxPiecesPerSide) return "Black has more than 16 pieces";
  if (kings[1] == 0) return "White has no king";
  if (kings[1] > 1) return "White has more than one king";
  if (kings[0] == 0) return "Black has no king";
  if (kings[0] > 1) return "Black has more than one king";
  return nullptr;
}

const char* checkcastling(const Position* pos) {
  for (i32 side : bothSides) {
    const i32 rights = pos->castling(side);
    if (rights < 0 || rights > 3)
      return side == white ? "White's castling value is not 0..3"
                           : "Black's castling value is not 0..3";
    Position masked = *pos;
    maskcastling(&masked);
    if (masked.castling(side) != rights)
      return side == white ? "White may castle with a rook that is not on its corner"
                           : "Black may castle with a rook that is not on its corner";
  }
  return nullptr;
}

// A slot (f + 1) * s means side s just moved a pawn from (f, start) to
// (f, start + 2s): the pawn must be there and the two squares behind it empty.
const char* checkenpassant(const Position* pos) {
  const i32 slot = pos->enpassant();
  if (slot == 0) return nullptr;
  if (slot < -maxEnPassant || slot > maxEnPassant) return "the en-passant slot is not -8..8";
  const i32 mover = slot > 0 ? white : black;
  if (mover == pos->sidetomove())
    return "the en-passant field names a double step of the side to move";
  const i32 file = (slot > 0 ? slot : -slot) - 1;
  const i32 landed = mover == white ? 3 : 4;
  if (pos->at(file, landed) != mover * pawn || pos->at(file, landed - mover) != 0 ||
      pos->at(file, landed - 2 * mover) != 0)
    return "the en-passant field names a double step whose pawn is not there";
  return nullptr;
}

}  // namespace

// Piece code of a FEN board letter, 0 for any other character.
i32 fenpiece(char c) {
  switch (c) {
    case 'P':
      return pawn;
    case 'N':
      return knight;
    case 'B':
      return bishop;
    case 'R':
      return rook;
    case 'Q':
      return queen;
    case 'K':
      return king;
    case 'p':
      return -pawn;
    case 'n':
      return -knight;
    case 'b':
      return -bishop;
    case 'r':
      return -rook;
    case 'q':
      return -queen;
    case 'k':
      return -king;
    default:
      return 0;
  }
}

void maskcastling(Position* pos) {
  for (i32 side : bothSides) {
    const i32 home = side == white ? 0 : 7;
    if (pos->at(0, home) != side * rook) pos->castling(side) &= ~castleQueenSide;
    if (pos->at(7, home) != side * rook) pos->castling(side) &= ~castleKingSide;
  }
}

void scanfen(const char* text, Position* pos) {
  *pos = Position{};
  LineCursor in{text};
  for (i32 rank = 7; rank >= 0; --rank) scanrank(&in, pos, rank);

  in.skipblanks();
  const i32 side = in.peek() == 'w' ? white : black;
  in.advance();
  pos->sidetomove() = side;

  in.skipblanks();
  scancastling(&in, pos);
  in.skipblanks();

  const char fileLetter = in.peek();
  if (fileLetter >= 'a' && fileLetter <= 'h') {
    in.advance();
    if (isfendigit(in.peek())) pos->enpassant() = -side * (fileLetter - 'a' + 1);
  }
  maskcastling(pos);
  buildbitboards(pos);
}

i32 admitposition(Position* pos, const char** whatIsWrong) {
  // A position from outside may come with its board alone.
  buildbitboards(pos);
  if (const char* fault = checkpieces(pos)) return fail(whatIsWrong, fault);
  const i32 side = pos->sidetomove();
  if (side != white && side != black)
    return fail(whatIsWrong, "the side to move is neither 1 nor -1");
  if (const char* fault = checkcastling(pos)) return fail(whatIsWrong, fault);
  if (const char* fault = checkenpassant(pos)) return fail(whatIsWrong, fault);
  if (!safesquare(pos, -side, -1, 0)) return fail(whatIsWrong, "the side not to move is in check");
  return 1;
}

i32 readfen(const char* text, Position* pos, const char** whatIsWrong) {
  scanfen(text, pos);
  return admitposition(pos, whatIsWrong);
}

}  // namespace talvik
