// talvik-tools eval FEN...: why a position scores as it does. The board as
// the program draws it with the FEN it was read from, every term of the
// evaluation for White and Black from the evaluation's own account, the
// score from White's view in the evaluation's unit and in pawns as analyse
// shows it, and the material-derived values (phase, lazy margin).
// talvik-tools eval --help: the usage, the unit and a line on each term.
#include <cstdio>
#include <string>

#include "eval/eval.h"
#include "eval/frame.h"
#include "frontend/display.h"
#include "position/fen.h"
#include "toolboard.h"
#include "tools.h"
#include "toolsearch.h"

namespace talvik::tools {

namespace {

constexpr const char* toolName = "eval";
// The material totals include each side's king; printstate takes this off to show the other pieces
// alone.
constexpr i32 kingMaterial = 12000;
constexpr int piecesPerLine = 8;
constexpr const char* usageText = "usage: talvik-tools eval FEN...\n";

// One line on each row of the term table, in its order.
struct TermLegend {
  // The help pads this to 14 characters but does not cut it, so a longer name would push its
  // meaning out of the column.
  const char* name;
  // A meaning of several lines carries its own indent, matching the 17 columns (2 + 14 + 1) that
  // printhelp puts before the first.
  const char* meaning;
};
constexpr TermLegend termLegend[] = {
    {"curve",
     "each side's material (pawn 1000, knight or bishop 3000, rook 5000,\n"
     "                 queen 9000) through a curve that counts it up to twice as the\n"
     "                 board empties, so that the side ahead gains by exchanges"},
    {"placement", "the square each piece stands on (a lone king's counts many times)"},
    {"touch", "a bonus for each piece a piece attacks or defends"},
    {"fork", "a piece attacking two enemy pieces worth more than itself"},
    {"pin", "a slider pinning an enemy piece to a more valuable one behind it"},
    {"skewer", "a slider attacking a valuable enemy piece with a lesser one behind it"},
    {"battery", "a bishop or queen backed on its diagonal, a rook or queen on its line"},
    {"defence", "a defended piece, the more the cheaper its cheapest defender"},
    {"pawn front", "a pawn whose square ahead holds no pawn and is not the enemy's"},
    {"pawn advance", "a pawn's safe single and double steps"},
    {"pawn capture", "a pawn that can capture an enemy piece"},
    {"pawn link", "pawns that protect each other or stand side by side"},
    {"pawn attacked", "an attacked pawn no pawn defends, to the attacker (little material)"},
    {"advancement", "how far each pawn has come, while much material remains"},
    {"pawn path", "a pawn's way to promotion and the kings' race, once material is low"},
    {"pawn race", "a pawn the enemy king will catch, to the enemy"},
    {"mobility", "the safe moves of knights, bishops, rooks and queens"},
    {"threat", "a share of what an attacked piece stands to lose, to the attacker"},
    {"resolution", "the side to move's best capture set against its most threatened piece"},
    {"king flight", "each king's safe flight squares"},
    {"king guard", "squares next to a king that its side controls twice or more"},
    {"king danger", "squares next to a king that the enemy controls, to the enemy"},
    {"king quarter", "in the opening phase a king's own score is cut to a quarter"},
    {"king shelter", "the pawn shelter in front of a castled king"},
    {"king castling", "an uncastled king's rights with the pawns in place and the way free"},
    {"king check", "a king in check (more without a flight square), to the checker"},
};

void printunit() {
  std::printf(
      "unit: %d is the material of one pawn before the curve; analyse shows the same\n"
      "scale in pawns (%d is +1.00)\n",
      pawnValue, pawnValue);
}

// Returns 0, as help that was asked for is a success; a call without arguments prints the same
// usage line but returns 1.
int printhelp() {
  std::printf("%s", usageText);
  std::printf(
      "Shows how the program's evaluation scores the position of the FEN text: each\n"
      "term for White and Black (a penalty stands in the column of the side it helps),\n"
      "their difference and the score from White's view.\n");
  printunit();
  std::printf("terms:\n");
  for (const TermLegend& t : termLegend) std::printf("  %-14s %s\n", t.name, t.meaning);
  return 0;
}

const char* sidename(i32 side) { return side == white ? "White" : "Black"; }

// Squares are numbered file by file from a1: 0 is a1, 1 is a2, 8 is b1. Square 35 gives 35 / 8 = 4
// and 35 % 8 = 3, so e4.
void printsquare(i32 sq) { std::printf("%c%d", 'a' + sq / 8, sq % 8 + 1); }

// What the evaluation keeps besides the terms: material and phase, the lazy
// entry, the weights of the second pass and the threat record.
void printstate(const EvalFrame* f, const Material* material, i32 side) {
  // Besides its arguments this reads the globals materialState and evalState, so it has to follow
  // the evaluate call whose values it reports.
  const i32 score = materialscore(material);
  const i32 margin = materialState.lazyMargin;
  std::printf("positional totals: White %d, Black %d\n", evalState.positionalScore[1],
              evalState.positionalScore[0]);
  // Index 1 is White and index 0 Black, here as in the positional totals.
  std::printf("material without kings: White %d, Black %d; material score %d\n",
              (*material)[1] - kingMaterial, (*material)[0] - kingMaterial, score);
  std::printf("phase %d, pawn phase %d, king weight %d\n", materialState.gamePhase, f->pawnPhase,
              f->kingWeight);
  // The limits are twice the values returned. With a score of 100 and a margin of 300, a bound
  // above 800 gets 400 and one below -400 gets -200.
  std::printf(
      "lazy entry: margin %d; without the full evaluation a search bound above %d\n"
      "  gets %d and one below %d gets %d\n",
      margin, 2 * (score + margin), score + margin, 2 * (score - margin), score - margin);
  std::printf("threats: %s to move, its largest %d", sidename(side), f->threat.moverThreat);
  // A zero threat is printed without a square.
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
  // Indexed by the absolute piece code, from 1 for a pawn to 6 for a king. The sign gives the
  // colour: 2 prints as N, -2 as n, in the manner of a FEN.
  constexpr char letter[7] = {'.', 'P', 'N', 'B', 'R', 'Q', 'K'};
  std::printf("pieces:");
  int n = 0;
  // Board order follows the square numbers, so the list goes up the a-file from a1 to a8, then up
  // the b-file, and so on.
  for (i32 sq = 0; sq < 64; ++sq) {
    const i32 code = (*pos)[sq];
    if (code == 0) continue;
    // Breaks the line before the 9th, 17th and 25th piece. n counts pieces printed, not squares,
    // and the seven blanks match the width of "pieces:".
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
  // The count is tested first, so argv[0] is read only when there is an argument. --help counts
  // only when it stands alone; among other words it is taken as part of the FEN.
  if (argc == 1 && std::string(argv[0]) == "--help") return printhelp();
  if (argc < 1) {
    std::printf("%s", usageText);
    return 1;
  }
  // The fields of a FEN are separated by blanks, so an unquoted one arrives as several arguments
  // and is put together again here.
  const std::string fen = joinedwords(argc, argv);
  const std::string fault = fenshapefault(fen);
  if (!fault.empty()) {
    std::printf("Error (invalid position, %s): %s\n", fault.c_str(), toolName);
    return 1;
  }
  // This tool does not call startprogram as bench does, so it makes these two preparations itself,
  // ahead of building the board and evaluating it.
  initkeys();
  fillmaterialtable();
  ToolBoard board;
  if (!readtoolboard(fen, toolName, &board)) return 1;
  // References, not copies: evaluate receives the addresses of the board's own members, and the
  // reports below read the same objects.
  Position& pos = board.pos;
  PieceList& lists = board.lists;
  HashKey& key = board.key;
  Material& material = board.material;
  const i32 side = pos.sidetomove();
  showboard(&pos, 1);
  std::printf("fen %s\n", fen.c_str());
  std::printf("%s to move\n", sidename(side));
  // The term table, printstate and printpieces all read what this call leaves in evalFrame and the
  // other evaluation globals. Another evaluation before they have run would make them describe the
  // wrong position.
  const i32 score = evaluate(&key, &material, &pos, &lists, side, 0);
  const i32 sum = tracetermtable(&evalFrame, &material, score, stdout);
  std::printf("in pawns: %+.2f, the scale of analyse (%d is the material of one pawn)\n",
              evalinpawns(score), pawnValue);
  std::printf("talvik-tools eval --help explains each term\n");
  printstate(&evalFrame, &material, side);
  printpieces(&evalFrame, &pos);
  // Checks that the terms account for the whole score. It comes last so that the full report is
  // already printed when they differ, and the return value of 1 tells a calling script.
  if (sum != score) {
    std::printf("Error (the terms add up to %d, not %d): %s\n", sum, score, toolName);
    return 1;
  }
  return 0;
}

}  // namespace talvik::tools
