// What talvik-tools epd and analyse share: the search limits read from the
// command line, and one search of the game's position with the program's own
// driver, as the program plays (book off; tables flushed before it unless kept).
#pragma once

#include "frontend/frontend.h"

namespace talvik::tools {

struct SearchLimit {
  i32 depth;     // plies, 0 when searching by time
  i32 seconds;   // per position, 0 when searching to a depth
  i32 hashBits;  // each of the two tables has 2^hashBits entries
};

// The command line of a tool: its option words with their values, and the
// remaining arguments in order. Options the tool does not take are errors.
struct ToolArguments {
  SearchLimit limit;
  const char* outName;  // --out, analyse only
  const char* svgName;  // --svg, analyse only
  const char* positional[4];
  int positionalCount;
};

// Reads the arguments of tool (its name for the messages); prints the
// error line and returns false for an unknown option, a missing or bad
// value, or --depth together with --time. Without either the tool searches
// to defaultDepth, or for a second a position when that is 0.
bool readtoolarguments(const char* tool, int argc, char** argv, bool takesFiles, i32 defaultDepth,
                       ToolArguments* out);

// Start-up of a searching tool: key tables, material curve, quiet driver
// settings and the tables. False (with the error line) when the tables
// cannot be had.
bool startsearchtool(const char* tool, const SearchLimit& limit);
void stopsearchtool();

struct SearchOutcome {
  i32 index;  // into game.legal
  i32 value;  // search units, from the side to move's view
  i32 depth;  // plies of the last iteration the search reached (with
              // exactValue, of the one the value is exact at)
  long long nodes;
  double seconds;
};

// Searches game.position with game.sideToMove to move; game.legal and
// game.lastIndex must hold its legal moves (at least one), the key history
// and half-move clock the game so far. The driver proves its choice better
// than the rest, which can leave the choice's own value a loose bound; with
// exactValue the choice's range is then narrowed at the last finished depth
// as the console's pv list does, beyond the time limit.
//
// Tables: flush empties the transposition tables first (every position on
// its own, as the program plays); keep searches with what the searches
// before it stored.
enum class TableUse { flush, keep };
SearchOutcome searchgameposition(const SearchLimit& limit, bool exactValue,
                                 TableUse tables = TableUse::flush);

// The one scale the tools show scores in: pawns, where the evaluation counts
// pawnValue for the material of one pawn and the search works in units
// twice the evaluation's.
constexpr i32 searchUnitsPerEvalUnit = 2;
constexpr double searchUnitsPerPawn = searchUnitsPerEvalUnit * pawnValue;
inline double evalinpawns(i32 score) { return score / static_cast<double>(pawnValue); }

// A search value as text: "+1.25" in pawns from White's view (whiteView is
// the value's sign for White: 1 or -1), or "#3" / "#-3" for a mate in that
// many moves for White or for Black.
void formatvalue(i32 value, i32 whiteView, char* text, int size);

// Pawns from White's view, mates as +-mateAsPawns.
double valueinpawns(i32 value, i32 whiteView);
constexpr double mateAsPawns = 100.0;

// The move text as the tools read it from EPD and PGN: check, mate and
// annotation signs dropped, castling with zeros read as with letters; then
// the program's own move reader. -1 when it names no legal move.
i32 readmovetoken(const char* token, i32 side, const Position* pos, const MoveList* list,
                  i32 lastIndex);

}  // namespace talvik::tools
