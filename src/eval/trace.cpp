// A per-term account of the last full evaluation, for debugging totals.
#include <cstdio>

#include "eval/frame.h"

namespace talvik {

namespace {

// termName[term], in the order of EvalTerm.
constexpr const char* termName[termCount] = {
    "placement",    "touch",        "fork",          "pin",           "skewer",
    "battery",      "pawn front",   "pawn advance",  "pawn capture",  "pawn link",
    "advancement",  "pawn path",    "pawn race",     "pawn attacked", "defence",
    "mobility",     "threat",       "king flight",   "king guard",    "king danger",
    "king quarter", "king shelter", "king castling", "king check",    "resolution",
};

// termGroup[term]: what the term is about, in the order of EvalTerm.
constexpr const char* termGroup[termCount] = {
    "placement",    "piece play",     "piece play",     "piece play",     "piece play",
    "piece play",   "pawn structure", "pawn structure", "pawn structure", "pawn structure",
    "passed pawns", "passed pawns",   "passed pawns",   "pawn structure", "piece play",
    "mobility",     "threats",        "king safety",    "king safety",    "king safety",
    "king safety",  "king safety",    "king safety",    "king safety",    "threats",
};

// The order the table shows the terms in: by group.
constexpr EvalTerm tableOrder[termCount] = {
    termPlacement,       termTouch,       termFork,        termPin,
    termSkewer,          termBattery,     termDefence,     termPawnFront,
    termPawnAdvance,     termPawnCapture, termPawnLink,    termPawnAttacked,
    termPawnAdvancement, termPawnPath,    termPawnRace,    termMobility,
    termThreat,          termResolution,  termKingFlight,  termKingGuard,
    termKingDanger,      termKingQuarter, termKingShelter, termKingCastling,
    termKingCheck,
};

// Indexed by piecetype(code), so the order must follow the piece types. The '.' at 0 only fills
// the slot: traceevaluation skips empty squares before it looks up a letter.
constexpr char pieceLetter[7] = {'.', 'p', 'n', 'b', 'r', 'q', 'k'};

// The widths repeat those of the header and footer formats in tracetermtable; change them together
// or the columns drift apart. The last column is the difference, positive when White is ahead.
void printrow(std::FILE* out, const char* group, const char* name, i32 white, i32 black) {
  std::fprintf(out, "%-15s %-14s %8d %8d %11d\n", group, name, white, black, white - black);
}

}  // namespace

// Index 1 of a score pair is White and index 0 Black, so the columns print in reverse index order.
// The total comes from the global evalState and is not summed from the rows, so f must belong to
// the evaluation that last filled evalState.
void traceevaluation(const EvalFrame* f, std::FILE* out) {
  std::fprintf(out, "%-14s %8s %8s\n", "term", "white", "black");
  for (i32 term = 0; term < termCount; ++term) {
    if (f->termScore[term][0] == 0 && f->termScore[term][1] == 0) continue;
    std::fprintf(out, "%-14s %8d %8d\n", termName[term], f->termScore[term][1],
                 f->termScore[term][0]);
  }
  std::fprintf(out, "%-14s %8d %8d\n", "total", evalState.positionalScore[1],
               evalState.positionalScore[0]);
  // After "threats" come the mover's largest and second threat, the raw square index of the
  // largest, and the opponent's largest.
  std::fprintf(out, "pawnPhase %d kingWeight %d threats %d %d at %d, %d\n", f->pawnPhase,
               f->kingWeight, f->threat.moverThreat, f->threat.moverThreat2,
               f->threat.moverThreatSquare, f->threat.opponentThreat);
  for (i32 sq = 0; sq < 64; ++sq) {
    const i32 code = (*f->pos)[sq];
    if (code == 0) continue;
    const char letter = pieceLetter[piecetype(code)];
    // Squares count up each file in turn: 28 gives file 28 / 8 = 3, 'd', and rank 28 % 8 + 1 = 5,
    // so d5. Positive codes print in upper case, negative ones in lower case.
    std::fprintf(out, "%c%c%d %6d\n", code > 0 ? letter - ('a' - 'A') : letter, 'a' + sq / 8,
                 sq % 8 + 1, f->pieceScore[sq]);
  }
}

// Returns its own sum of White minus Black over the material curve and the terms, while score is
// only printed. The caller can thus compare the two; score must already be in White's view.
i32 tracetermtable(const EvalFrame* f, const Material* material, i32 score, std::FILE* out) {
  std::fprintf(out, "%-15s %-14s %8s %8s %11s\n", "group", "term", "White", "Black",
               "White-Black");
  const i32 whiteCurve = materialcurve((*material)[1]);
  const i32 blackCurve = materialcurve((*material)[0]);
  printrow(out, "material", "curve", whiteCurve, blackCurve);
  i32 sum = whiteCurve - blackCurve;
  // Terms that are zero for both sides get a row too, unlike in traceevaluation. The sum is right
  // only while tableOrder names each term exactly once.
  for (const EvalTerm term : tableOrder) {
    const i32 white = f->termScore[term][1];
    const i32 black = f->termScore[term][0];
    printrow(out, termGroup[term], termName[term], white, black);
    sum += white - black;
  }
  std::fprintf(out, "%-15s %-14s %8s %8s %11s\n", "", "", "", "", "-----------");
  std::fprintf(out, "%-15s %-14s %8s %8s %11d\n", "score", "White's view", "", "", score);
  return sum;
}

}  // namespace talvik
