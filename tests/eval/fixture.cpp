// The evaluation tests' board fixture.
#include "fixture.h"

#include <sstream>

#include "position/keys.h"

namespace talvik::test {

namespace {

// Builds boards from FEN text, prints them back, mirrors them and runs either the whole evaluation
// or one piece's first-pass rule. loadboard fills the shared tables before it hands the text to
// scanboard, so a loaded board is ready to evaluate. Term results land in the global evalFrame, so
// they describe the latest run and must be read before the next one.
constexpr char pieceLetters[] = "pnbrqk";

}  // namespace

void prepareevaluation() {
  static bool prepared = false;
  if (prepared) return;
  initkeys();
  fillmaterialtable();
  prepared = true;
}

bool loadboard(const std::string& fen, Board* board) {
  prepareevaluation();
  std::istringstream in(fen);
  // A read that finds no more text leaves its string untouched, so a missing side or castling
  // field keeps the default above.
  std::string placement, side = "w", castling = "-";
  in >> placement >> side >> castling;
  // The en-passant field is left out: these boards never have one.
  return scanboard(placement + " " + (side == "b" ? "b" : "w") + " " + castling, board);
}

Board board(const std::string& fen) {
  Board result{};
  if (!loadboard(fen, &result)) result.side = 0;
  return result;
}

std::string fenof(const Board& b) {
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
      // Codes are signed by colour, with kinds 1 to 6 in the order of pieceLetters: -3 is a Black
      // bishop, index 2, 'b'.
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

Board mirrored(const Board& original) {
  Board twin{};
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
  // Key, lists, map and material are rebuilt from the mirrored squares. The phase state now
  // describes the twin, so set the original up again before evaluating it.
  setposition(&twin.key, &twin.pos, &twin.lists, &twin.map, &twin.material);
  return twin;
}

i32 evaluatefully(Board* b) {
  return evaluate(&b->key, &b->material, &b->pos, &b->lists, b->side, 0);
}

const EvalFrame& firstpassof(Board* b, const char* name) {
  const i32 at = sq(name);
  resetframe(&evalFrame, &b->pos, &b->lists, b->side);
  // The square must be occupied: the sign picks the side, and 0 would pass as Black with kind 0.
  const i32 code = b->pos[at];
  firstpasspiece(&evalFrame, at, code > 0 ? white : black, code > 0 ? code : -code);
  return evalFrame;
}

}  // namespace talvik::test
