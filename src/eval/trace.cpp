// A per-term account of the last full evaluation, for debugging totals.
#include <cstdio>

#include "eval/frame.h"

namespace talvik {

namespace {

// termName[term], in the order of EvalTerm.
constexpr const char* termName[termCount] = {
    "placement",     "touch",          "fork",          "pin",
    "skewer",        "battery",        "pawn front",    "pawn advance",
    "pawn capture",  "pawn link",      "advancement",   "pawn path",
    "pawn race",     "pawn attacked",  "defence",       "mobility",
    "threat",        "king flight",    "king guard",    "king danger",
    "king quarter",  "king shelter",   "king castling", "king check",
    "resolution",
};

constexpr char pieceLetter[7] = {'.', 'p', 'n', 'b', 'r', 'q', 'k'};

}  // namespace

void traceevaluation(const EvalFrame* f, std::FILE* out) {
  std::fprintf(out, "%-14s %8s %8s\n", "term", "white", "black");
  for (i32 term = 0; term < termCount; ++term) {
    if (f->termScore[term][0] == 0 && f->termScore[term][1] == 0) continue;
    std::fprintf(out, "%-14s %8d %8d\n", termName[term], f->termScore[term][1],
                 f->termScore[term][0]);
  }
  std::fprintf(out, "%-14s %8d %8d\n", "total", evalState.positionalScore[1],
               evalState.positionalScore[0]);
  std::fprintf(out, "pawnPhase %d kingWeight %d threats %d %d at %d, %d\n", f->pawnPhase,
               f->kingWeight, f->threat.moverThreat, f->threat.moverThreat2,
               f->threat.moverThreatSquare, f->threat.opponentThreat);
  for (i32 sq = 0; sq < 64; ++sq) {
    const i32 code = (*f->pos)[sq];
    if (code == 0) continue;
    const char letter = pieceLetter[piecetype(code)];
    std::fprintf(out, "%c%c%d %6d\n", code > 0 ? letter - ('a' - 'A') : letter, 'a' + sq / 8,
                 sq % 8 + 1, f->pieceScore[sq]);
  }
}

}  // namespace talvik
