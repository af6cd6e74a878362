// talvik-tools eval FEN...: why a position scores as it does. The board as
// the program draws it, every term of the evaluation for White and Black
// from the evaluation's own account, the material-derived values (phase,
// lazy margin) and the final score from White's view.
#include <cstdio>
#include <string>

#include "eval/eval.h"
#include "eval/frame.h"
#include "frontend/display.h"
#include "position/fen.h"
#include "toolboard.h"
#include "tools.h"

namespace talvik::tools {

namespace {

constexpr const char* toolName = "eval";
constexpr i32 kingMaterial = 12000;
constexpr int piecesPerLine = 8;

const char* sidename(i32 side) { return side == white ? "White" : "Black"; }

void printsquare(i32 sq) { std::printf("%c%d", 'a' + sq / 8, sq % 8 + 1); }

// What the evaluation keeps besides the terms: material and phase, the lazy
// entry, the weights of the second pass and the threat record.
void printstate(const EvalFrame* f, const Material* material, i32 side) {
  const i32 score = materialscore(material);
  const i32 margin = materialState.lazyMargin;
  std::printf("positional totals: White %d, Black %d\n", evalState.positionalScore[1],
              evalState.positionalScore[0]);
  std::printf("material without kings: White %d, Black %d; material score %d\n",
              (*material)[1] - kingMaterial, (*material)[0] - kingMaterial, score);
  std::printf("phase %d, pawn phase %d, king weight %d\n", materialState.gamePhase, f->pawnPhase,
              f->kingWeight);
  std::printf(
      "lazy entry: margin %d; without the full evaluation a search bound above %d\n"
      "  gets %d and one below %d gets %d\n",
      margin, 2 * (score + margin), score + margin, 2 * (score - margin), score - margin);
  std::printf("threats: %s to move, its largest %d", sidename(side), f->threat.moverThreat);
  if (f->threat.moverThreat != 0) {
    std::printf(" (on ");
    printsquare(f->threat.moverThreatSquare);
    std::printf(")");
  }
  std::printf(" and second %d, the opponent's largest %d\n", f->threat.moverThreat2,
              f->threat.opponentThreat);
}

// Each piece's own score (the terms credited to its square), board order.
void printpieces(const EvalFrame* f, const Position* pos) {
  constexpr char letter[7] = {'.', 'P', 'N', 'B', 'R', 'Q', 'K'};
  std::printf("pieces:");
  int n = 0;
  for (i32 sq = 0; sq < 64; ++sq) {
    const i32 code = (*pos)[sq];
    if (code == 0) continue;
    if (n > 0 && n % piecesPerLine == 0) std::printf("\n       ");
    const char c = letter[code < 0 ? -code : code];
    std::printf(" %c", code > 0 ? c : static_cast<char>(c - 'A' + 'a'));
    printsquare(sq);
    std::printf(" %d", f->pieceScore[sq]);
    ++n;
  }
  std::printf("\n");
}

}  // namespace

int eval(int argc, char** argv) {
  if (argc < 1) {
    std::printf("usage: talvik-tools eval FEN...\n");
    return 1;
  }
  const std::string fen = joinedwords(argc, argv);
  initkeys();
  fillmaterialtable();
  ToolBoard board;
  if (!readtoolboard(fen, toolName, &board)) return 1;
  Position& pos = board.pos;
  PieceList& lists = board.lists;
  HashKey& key = board.key;
  Material& material = board.material;
  const i32 side = pos.sidetomove();
  showboard(&pos, 1);
  std::printf("%s to move\n", sidename(side));
  const i32 score = evaluate(&key, &material, &pos, &lists, side, 0);
  const i32 sum = tracetermtable(&evalFrame, &material, score, stdout);
  printstate(&evalFrame, &material, side);
  printpieces(&evalFrame, &pos);
  if (sum != score) {
    std::printf("Error (the terms add up to %d, not %d): %s\n", sum, score, toolName);
    return 1;
  }
  return 0;
}

}  // namespace talvik::tools
