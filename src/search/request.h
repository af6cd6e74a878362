// What a search is given and what it gives back: the request (depths, time
// budget, book switch, output mode and the game's history), the control
// record it polls and reports through, the report of each iteration and the
// result of the whole search.
#pragma once

#include <ctime>

#include "position/position.h"
#include "search/search.h"

namespace talvik {

// Who reads what the search prints: the console (static list, iterations,
// value ranges), an X-/WinBoard interface (thinking lines), a UCI interface
// (only the report call), or nobody (the tools and the tests).
enum class SearchOutput : i32 { console, xboard, uci, silent };

// The longest game the record holds, in plies; a game uses at most
// maxGamePlies + 1 key entries, and the search pushes the keys of its path
// behind them.
constexpr i32 maxGamePlies = 406;
constexpr i32 keyHistoryCapacity = maxGamePlies + 1 + maxSearchPly;

// The keys of every position of the game so far (the current one at
// keyHistoryCount) and its half-move clock: what repetitions and the
// fifty-move rule are judged by.
struct GameHistory {
  HashKey keyHistory[keyHistoryCapacity];
  i32 keyHistoryCount;
  i32 halfmoveClock;
};

// One search's settings. The poll routine may change moveTimeBudget and
// depthSetting while the search runs (a ponder search that becomes the
// program's own); the search reads them at every iteration.
struct SearchRequest {
  i32 depthSetting;     // eighths of a ply: iterations below it ignore the clock
  i32 quiescenceDepth;  // eighths of a ply the capture search may go beyond a move
  i32 moveTimeBudget;   // in the unit of the control's clock; 0 or less: none
  i32 bookEnabled;
  SearchOutput output;
  i32 showPv;
  i32 ponderCredit;  // ponderSearch marks a ponder search
  i32 hardLimit;
  // The depth of the first iteration, in eighths of a ply: onePly, or 0 for
  // a search that looks one ply deep and no further.
  i32 firstIteration;
  const GameHistory* history;
  // The number of a helper thread's search (0 for the main one): it leaves
  // the tables' age to the main search and starts no helpers of its own.
  i32 helper = 0;
  // 1: the budget is a fixed time to use whole (UCI's go movetime): no
  // iteration is left out for want of time, and a stable choice does not
  // end the search before the poll routine does.
  i32 fixedTime = 0;
  // The search stops at the first node past this count; 0 for none. The
  // poll comes more often as the count nears it.
  long long nodeLimit = 0;
  // The best lines each iteration ranks and reports (1: the best move
  // alone, the search as it always was).
  i32 multiPv = 1;
};

// mtdriver's mark of a ponder search, in the places of credit and limit.
constexpr i32 ponderSearch = -1;

// Whether a value is the move's exact value or only one side of its range.
enum class ValueBound : i32 { exact, lower, upper };

constexpr i32 pvTextSize = 512;

// What the search tells after each iteration.
struct IterationReport {
  i32 depth;  // plies
  i32 value;  // search units, from the view of the side to move
  ValueBound bound;
  long long nodes;
  long time;       // in the unit of the control's clock, since the start
  i32 choice;      // index of the chosen move in the root list
  i32 finished;    // 0: the iteration was cut short by a stop
  const char* pv;  // the choice and its principal variation: "e2e4 e7e5 g1f3"
  // 1: value is a lower bound that a search of this iteration proved (so
  // always in a finished one); a cut iteration's value may be left from
  // the one before and is then no result of this depth.
  i32 lowerProven = 0;
  i32 selDepth = 0;  // the deepest ply a node of the search has reached
  i32 line = 1;      // with several best lines (multiPv), this one's rank
};

// Handed to mtdriver and on to searchnode.
struct SearchControl {
  i32 stop;                   // set to 1 by the poll routine
  std::time_t moveStartTime;  // clock reading at the start of the search
  void (*poll)(SearchControl* control);
  // The clock moveStartTime and every elapsed time are read from: null for
  // the calendar clock in seconds; UCI mode's monotonic milliseconds.
  std::time_t (*clock)();
  // Called after every iteration when not null.
  void (*report)(SearchControl* control, const IterationReport* report);
  SearchRequest* request;
  // Set while the console's value list narrows a move's range: the search
  // then runs without a time limit.
  i32 refining;
  // Called when not null as the search of a root move begins: the move and
  // its place (from 1) in the order of the current pass.
  void (*rootmove)(SearchControl* control, const Move* move, i32 number) = nullptr;
};

// The time budget the poll routine holds the search to: none while the
// value list is refined.
inline i32 searchbudget(const SearchControl* control) {
  return control->refining != 0 ? 0 : control->request->moveTimeBudget;
}

// What a whole search gives back.
struct SearchResult {
  i32 index;           // into the root move list
  i32 value;           // the choice's lower bound, or its static value when nothing was searched
  i32 searched;        // 0: a book move, the only move or the static choice
  i32 reachedDepth;    // plies of the last iteration begun (cut short or not)
  i32 completedDepth;  // plies of the last iteration finished, 0 none
  long long nodes;
  char pv[pvTextSize];  // as in IterationReport
};

}  // namespace talvik
