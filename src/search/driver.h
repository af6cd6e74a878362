// The search driver: orders the root moves statically, consults the book and
// searches by iterative deepening, narrowing a value range per root move with
// zero-window tests until the best move's lower bound reaches every other
// move's upper bound.
#pragma once

#include "position/position.h"
#include "search/node.h"
#include "search/request.h"

namespace talvik {

// The range of one root move's value and how it was learned.
struct RootEntry {
  i32 lower;
  i32 upper;
  i32 lowerProven;  // set by a search of the current iteration
  i32 upperProven;
  i32 check;  // analysemove's result, the reply's inCheck argument
  i32 staticValue;
};

// Everything one call of mtdriver works with. One global instance.
struct RootState {
  RootEntry entry[moveListCapacity];
  i32 order[moveListCapacity];  // order[0] is the current best move
  const MoveList* moves;
  i32 lastIndex;
  i32 side;
  i32 pondering;
  i32 showPv;
  i32 ponderCredit;
  i32 hardLimit;
  SearchControl* sc;
  Position* pos;
  HashKey key;
  Material material;
  PieceList lists;
  SquareIndexMap map;
  i32 rootStatic;
  i32 choice;
  i32 choiceValue;
  i32 stableCount;
  i32 searched;            // 0: the choice came from the book or the static order
  i32 completedIteration;  // depth of the last iteration that finished
  char pvText[pvTextSize];
};

extern constinit thread_local RootState rootState;

// Whether the driver plays its statically best move without searching: a
// minimum depth of one ply, no clock, not pondering (and no one-ply search
// asked for).
bool playsstaticmove(const SearchRequest& request, bool pondering);

// Chooses the move of side among the legal moves 0..lastIndex and returns
// its index. ponderCredit -1 makes it a pondering search; hardLimit ends a
// search whose choice has stayed the same. Both count in the unit of the
// control's clock (seconds, milliseconds in UCI mode). pos is restored on
// return.
i32 mtdriver(SearchControl* sc, i32 side, const MoveList* moves, i32 lastIndex, Position* pos,
             i32 showPv, i32 ponderCredit, i32 hardLimit);

// What the search that just returned index gave: its value, depths,
// nodes and the principal variation of the choice.
void searchresult(i32 index, SearchResult* result);

// Narrows the choice's range to one exact value at the last finished depth,
// without a time limit (as the console's value list does), and gives the
// result with that value and depth.
void exactchoicevalue(SearchControl* sc, i32 index, SearchResult* result);

// The odd test value in the middle of the range [lower, upper].
i32 oddmid(i32 lower, i32 upper);

// A root move made on the driver's records, with its replies generated.
struct RootChild {
  HashKey key;
  Material material;
  MoveUndo undo;
  i32 entryClock;
  MoveList* replies;
  i32 lastReply;
};

void enterrootmove(RootState* root, i32 m, RootChild* child);
void leaverootmove(RootState* root, i32 m, const RootChild* child);
// Tests the entered root move m with gamma at the current iteration depth
// and narrows its range from the result (unless the search stopped).
void testrootmove(RootState* root, i32 m, RootChild* child, i32 gamma);
// The three steps in one.
void searchrootmove(RootState* root, i32 m, i32 gamma);

// Time since the search started, in the unit of the control's clock:
// seconds, or milliseconds in UCI mode.
long elapsedtime(const SearchControl* sc);

// The unit of the thinking line's time and of the interface's clock values.
constexpr long centisecondsPerSecond = 100;

}  // namespace talvik
