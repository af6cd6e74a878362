// The evaluation tests' board fixture.
#include "fixture.h"

#include <cctype>
#include <sstream>

#include "position/keys.h"

namespace talvik::test {

namespace {

constexpr char pieceLetters[] = "pnbrqk";

i32 piececode(char letter) {
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  for (i32 type = 1; type <= 6; ++type) {
    if (pieceLetters[type - 1] == lower) return letter == lower ? -type : type;
  }
  return 0;
}

void maskcastling(Position* pos) {
  for (const i32 side : {white, black}) {
    const i32 home = side == white ? 0 : 7;
    i32& rights = pos->castling(side);
    if (pos->at(7, home) != rook * side) rights &= ~castleKingSide;
    if (pos->at(0, home) != rook * side) rights &= ~castleQueenSide;
  }
}

}  // namespace

void prepareevaluation() {
  static bool prepared = false;
  if (prepared) return;
  initkeys();
  fillmaterialtable();
  prepared = true;
}

bool loadboard(const std::string& fen, EvalBoard* board) {
  prepareevaluation();
  std::istringstream in(fen);
  std::string placement, side = "w", castling = "-";
  in >> placement >> side >> castling;
  Position& pos = board->pos;
  pos = Position{};
  i32 file = 0, rank = 7, kings = 0;
  for (const char c : placement) {
    if (c == '/') {
      if (file != 8) return false;
      file = 0;
      --rank;
    } else if (c >= '1' && c <= '8') {
      file += c - '0';
    } else {
      const i32 code = piececode(c);
      if (code == 0 || file > 7 || rank < 0) return false;
      pos.at(file, rank) = code;
      if (code == king || code == -king) {
        const i32 s = code > 0 ? white : black;
        pos.kingfile(s) = file;
        pos.kingrank(s) = rank;
        ++kings;
      }
      ++file;
    }
    if (file > 8) return false;
  }
  if (rank != 0 || file != 8 || kings != 2) return false;
  pos.sidetomove() = side == "b" ? black : white;
  for (const char c : castling) {
    if (c == 'K') pos.castling(white) |= castleKingSide;
    if (c == 'Q') pos.castling(white) |= castleQueenSide;
    if (c == 'k') pos.castling(black) |= castleKingSide;
    if (c == 'q') pos.castling(black) |= castleQueenSide;
  }
  maskcastling(&pos);
  board->side = pos.sidetomove();
  setposition(&board->key, &board->pos, &board->lists, &board->map, &board->material);
  return true;
}

EvalBoard board(const std::string& fen) {
  EvalBoard result{};
  if (!loadboard(fen, &result)) result.side = 0;
  return result;
}

std::string fenof(const EvalBoard& b) {
  std::string text;
  for (i32 rank = 7; rank >= 0; --rank) {
    i32 empty = 0;
    for (i32 file = 0; file < 8; ++file) {
      const i32 code = b.pos.at(file, rank);
      if (code == 0) {
        ++empty;
        continue;
      }
      if (empty > 0) text += static_cast<char>('0' + empty);
      empty = 0;
      const char letter = pieceLetters[(code > 0 ? code : -code) - 1];
      text += code > 0 ? static_cast<char>(std::toupper(letter)) : letter;
    }
    if (empty > 0) text += static_cast<char>('0' + empty);
    if (rank > 0) text += '/';
  }
  text += b.side == white ? " w " : " b ";
  const i32 whiteRights = b.pos.castling(white), blackRights = b.pos.castling(black);
  if (whiteRights & castleKingSide) text += 'K';
  if (whiteRights & castleQueenSide) text += 'Q';
  if (blackRights & castleKingSide) text += 'k';
  if (blackRights & castleQueenSide) text += 'q';
  if ((whiteRights | blackRights) == 0) text += '-';
  return text;
}

EvalBoard mirrored(const EvalBoard& original) {
  EvalBoard twin{};
  Position& pos = twin.pos;
  for (i32 file = 0; file < 8; ++file) {
    for (i32 rank = 0; rank < 8; ++rank) pos.at(file, 7 - rank) = -original.pos.at(file, rank);
  }
  for (const i32 side : {white, black}) {
    pos.kingfile(-side) = original.pos.kingfile(side);
    pos.kingrank(-side) = 7 - original.pos.kingrank(side);
    pos.castling(-side) = original.pos.castling(side);
  }
  pos.enpassant() = -original.pos.enpassant();
  pos.sidetomove() = -original.pos.sidetomove();
  twin.side = -original.side;
  setposition(&twin.key, &twin.pos, &twin.lists, &twin.map, &twin.material);
  return twin;
}

i32 evaluatefully(EvalBoard* b) {
  return evaluate(&b->key, &b->material, &b->pos, &b->lists, b->side, 0);
}

const EvalFrame& firstpassof(EvalBoard* b, const char* name) {
  const i32 at = sq(name);
  resetframe(&evalFrame, &b->pos, &b->lists, b->side);
  const i32 code = b->pos[at];
  firstpasspiece(&evalFrame, at, code > 0 ? white : black, code > 0 ? code : -code);
  return evalFrame;
}

}  // namespace talvik::test
