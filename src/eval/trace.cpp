// A per-term account of the last full evaluation, for debugging totals.
#include <cstdio>
#include <iterator>

#include "eval/frame.h"

namespace talvik {

namespace {

// One row of the term table: the term, what it is about, and its name.
struct TermRow {
  EvalTerm term;
  const char* group;
  const char* name;
};

// The term table's rows in the order it shows them: by group.
constexpr TermRow termTable[] = {
    {termPlacement, "placement", "placement"},
    {termTouch, "piece play", "touch"},
    {termFork, "piece play", "fork"},
    {termPin, "piece play", "pin"},
    {termSkewer, "piece play", "skewer"},
    {termBattery, "piece play", "battery"},
    {termDefence, "piece play", "defence"},
    {termPawnFront, "pawn structure", "pawn front"},
    {termPawnAdvance, "pawn structure", "pawn advance"},
    {termPawnCapture, "pawn structure", "pawn capture"},
    {termPawnLink, "pawn structure", "pawn link"},
    {termPawnAttacked, "pawn structure", "pawn attacked"},
    {termPawnAdvancement, "passed pawns", "advancement"},
    {termPawnPath, "passed pawns", "pawn path"},
    {termPawnRace, "passed pawns", "pawn race"},
    {termMobility, "mobility", "mobility"},
    {termThreat, "threats", "threat"},
    {termResolution, "threats", "resolution"},
    {termKingFlight, "king safety", "king flight"},
    {termKingGuard, "king safety", "king guard"},
    {termKingDanger, "king safety", "king danger"},
    {termKingQuarter, "king safety", "king quarter"},
    {termKingShelter, "king safety", "king shelter"},
    {termKingCastling, "king safety", "king castling"},
    {termKingCheck, "king safety", "king check"},
};

// Whether the table has one row for every term and names each term once.
constexpr bool eachtermonce() {
  // The count alone would let a repeated row hide a missing one, and the loop alone would let
  // through an extra row whose value lies outside 0 .. termCount - 1, which would then index
  // termRowOf out of range.
  if (std::size(termTable) != termCount) return false;
  for (i32 term = 0; term < termCount; ++term) {
    i32 rows = 0;
    for (const TermRow& row : termTable) rows += row.term == term ? 1 : 0;
    if (rows != 1) return false;
  }
  return true;
}
static_assert(eachtermonce(), "termTable must name every EvalTerm exactly once");

// termRowOf.row[term]: the table row of each term, for the trace, which
// lists the terms in the order of EvalTerm.
struct TermRowIndex {
  i32 row[termCount];
};
// Inverts termTable at compile time: termFork stands in row 2, so row[termFork] is 2. The zeros it
// starts from are all overwritten, since the assertion above gives each term a row.
constexpr TermRowIndex termRowOf = [] {
  TermRowIndex index{};
  for (i32 row = 0; row < std::ssize(termTable); ++row) index.row[termTable[row].term] = row;
  return index;
}();

// Indexed by piece type; the '.' fills index 0 so that the pawn falls on 1.
constexpr char pieceLetter[7] = {'.', 'p', 'n', 'b', 'r', 'q', 'k'};

void printrow(std::FILE* out, const char* group, const char* name, i32 white, i32 black) {
  std::fprintf(out, "%-15s %-14s %8d %8d %11d\n", group, name, white, black, white - black);
}

}  // namespace

// Reads the totals from the shared evalState but the terms from the frame, so call it before
// another evaluation changes either one.
void traceevaluation(const EvalFrame* f, std::FILE* out) {
  std::fprintf(out, "%-14s %8s %8s\n", "term", "white", "black");
  for (i32 term = 0; term < termCount; ++term) {
    // Both sides must be zero to drop the row: equal scores that cancel out, such as 20 and 20,
    // still show.
    if (f->termScore[term][0] == 0 && f->termScore[term][1] == 0) continue;
    std::fprintf(out, "%-14s %8d %8d\n", termTable[termRowOf.row[term]].name,
                 f->termScore[term][1], f->termScore[term][0]);
  }
  // Taken from evalState rather than added up from the rows above, so the two can be compared.
  std::fprintf(out, "%-14s %8d %8d\n", "total", evalState.positionalScore[1],
               evalState.positionalScore[0]);
  std::fprintf(out, "pawnPhase %d kingWeight %d threats %d %d at %d, %d\n", f->pawnPhase,
               f->kingWeight, f->threat.moverThreat, f->threat.moverThreat2,
               f->threat.moverThreatSquare, f->threat.opponentThreat);
  for (i32 sq = 0; sq < 64; ++sq) {
    const i32 code = (*f->pos)[sq];
    if (code == 0) continue;
    const char letter = pieceLetter[piecetype(code)];
    // Squares run up the files, eight to each: 28 gives file 28 / 8 = 3 and rank 28 % 8 + 1 = 5,
    // so d5. Positive codes are White's and get the upper-case letter.
    std::fprintf(out, "%c%c%d %6d\n", code > 0 ? letter - ('a' - 'A') : letter, 'a' + sq / 8,
                 sq % 8 + 1, f->pieceScore[sq]);
  }
}

// Prints the caller's score beside the rows but returns their own sum, White minus Black with
// material included, and leaves any comparison of the two to the caller.
i32 tracetermtable(const EvalFrame* f, const Material* material, i32 score, std::FILE* out) {
  std::fprintf(out, "%-15s %-14s %8s %8s %11s\n", "group", "term", "White", "Black",
               "White-Black");
  const i32 whiteCurve = materialcurve((*material)[1]);
  const i32 blackCurve = materialcurve((*material)[0]);
  printrow(out, "material", "curve", whiteCurve, blackCurve);
  i32 sum = whiteCurve - blackCurve;
  // Zero rows are printed too, so the table keeps the same shape for every position.
  for (const TermRow& row : termTable) {
    const i32 white = f->termScore[row.term][1];
    const i32 black = f->termScore[row.term][0];
    printrow(out, row.group, row.name, white, black);
    sum += white - black;
  }
  std::fprintf(out, "%-15s %-14s %8s %8s %11s\n", "", "", "", "", "-----------");
  std::fprintf(out, "%-15s %-14s %8s %8s %11d\n", "score", "White's view", "", "", score);
  return sum;
}

}  // namespace talvik
