// The board diagram and the ev(al) display.
#include "frontend/display.h"

#include <cstdio>

#include "eval/eval.h"

namespace talvik {

namespace {

// [type] for White pieces and Black pieces; slot 0 unused.
constexpr char whitePieceLetters[7] = {' ', '@', 'N', 'B', 'R', 'Q', 'K'};
constexpr char blackPieceLetters[7] = {' ', '*', 'n', 'b', 'r', 'q', 'k'};

// a1 and h8 are dark.
bool darksquare(i32 file, i32 rank) { return (file + rank) % 2 == 0; }

// Fills exactly two characters whatever the square holds, so that with the " |" showboard adds,
// each cell matches the four-character "---+" of the border.
void printsquare(i32 piece, i32 file, i32 rank) {
  const bool dark = darksquare(file, rank);
  if (piece == 0) {
    std::printf("%s", dark ? " ." : "  ");
    return;
  }
  // Black's codes are negative, so the sign picks the table and the negated code indexes it: -5 on
  // a dark square prints ".q".
  const char letter = piece > 0 ? whitePieceLetters[piece] : blackPieceLetters[-piece];
  std::printf("%c%c", dark ? '.' : ' ', letter);
}

void printfileletters(i32 view) {
  std::printf("%s", view == 1 ? "\n     a   b   c   d   e   f   g   h"
                              : "\n     h   g   f   e   d   c   b   a");
}

}  // namespace

void showboard(const Position* pos, i32 view) {
  printfileletters(view);
  for (i32 row = 0; row < 8; row++) {
    // Rows are printed from the top: row 0 is rank index 7, labelled 8, in view 1, and rank index
    // 0, labelled 1, in view -1.
    const i32 rank = view == 1 ? 7 - row : row;
    std::printf("\n   +---+---+---+---+---+---+---+---+\n %ld |", static_cast<long>(rank + 1));
    for (i32 column = 0; column < 8; column++) {
      // Files must turn together with ranks, or the board would be mirrored instead of rotated; in
      // view -1 column 0 is file 7, the h-file.
      const i32 file = view == 1 ? column : 7 - column;
      printsquare(pos->at(file, rank), file, rank);
      std::printf(" |");
    }
    std::printf(" %ld", static_cast<long>(rank + 1));
  }
  std::printf("\n   +---+---+---+---+---+---+---+---+");
  printfileletters(view);
  std::printf("\n");
}

// Maps flipView 0 to 1 and flipView 1 to -1.
i32 boardview() { return 1 - 2 * settings.flipView; }

void printlastmove() {
  if (game.gamePlies != 0) {
    const Move& last = game.gameRecord[game.gamePlies - 1];
    char text[6];
    movetext(last.fromFile, last.fromRank, last.toFile, last.toRank, last.promotion, text);
    // Plies 1 and 2 both give move 1, ply 3 gives move 2; an even count means Black moved last,
    // hence the dots.
    std::printf("%3ld. ", static_cast<long>((game.gamePlies + 1) / 2));
    if (game.gamePlies % 2 == 0) std::printf("... ");
    std::printf("%s is the last move\n", text);
  }
  std::printf("%s\n", game.sideToMove == white ? "White to move" : "Black to move");
}

void commandeval() {
  showboard(&game.position, boardview());
  printlastmove();
  if (settings.xboardMode) return;
  setposition(&game.key, &game.position, &game.lists, &game.map, &game.material);
  const i32 score =
      evaluate(&game.key, &game.material, &game.position, &game.lists, game.sideToMove, 0);
  // Index 1 holds White's figures and 0 Black's; kingValue is taken off so that material counts
  // without the king.
  std::printf("- White: position=%ld material=%ld / Black: position=%ld material=%ld\n",
              static_cast<long>(evalState.positionalScore[1]),
              static_cast<long>(game.material[1] - kingValue),
              static_cast<long>(evalState.positionalScore[0]),
              static_cast<long>(game.material[0] - kingValue));
  // With Black to move the factor is -1, so a score of 30 is shown as -30.
  std::printf("- global evaluation for %s: %ld\n", game.sideToMove == white ? "White" : "Black",
              static_cast<long>(score * game.sideToMove));
}

}  // namespace talvik
