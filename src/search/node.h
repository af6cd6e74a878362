// The node search below the root: zero-window alpha-beta in eighths of a
// ply with extensions, reductions, forward pruning near the horizon and a
// capture search beyond it.
#pragma once

#include <cassert>

#include "position/drawrules.h"
#include "position/position.h"
#include "search/request.h"
#include "search/search.h"
#include "search/tables.h"

namespace talvik {

// Score of the side to move when it is mated at distance 0; a mate at
// distance ply8 scores ply8 - mateScore.
constexpr i32 matedScore = -mateScore;

constexpr i32 maxIterationDepth = maxDepthEighths;  // the deepest root iteration

// The working storage of one recursion level, preallocated: the node's
// ordering state and the moves it searches (its parent generates them).
struct SearchPly {
  NodeOrder order;
  MoveList moves;
};

// What the node search shares with the driver besides the counters: the
// depth of the running iteration, the capture search's depth, the search's
// own copy of the game history (extended along the path) and one working
// level per ply of the path.
struct SearchState {
  i32 iterationDepth;
  i32 quiescenceDepth;
  GameHistory history;
  SearchPly ply[maxSearchPly + 1];
  // The root's entry in the history: the entries before it are the game's.
  i32 rootHistoryCount;
};

extern constinit thread_local SearchState searchState;

// The moves of the node at distance ply8, filled by its parent.
inline MoveList* plymoves(i32 ply8) {
  assert(ply8 >= 0 && ply8 / onePly <= maxSearchPly);
  return &searchState.ply[ply8 / onePly].moves;
}

// Whether a position depthPlies below the root, with half-move clock clock,
// is one of the game's positions before the root (same side to move, within
// the fifty-move window): a repetition whatever the tables hold. A search
// set up without a game history has none.
bool repeatsgame(const HashKey* key, i32 depthPlies, i32 clock);

// The deepest ply below the root that a node of this search has reached
// (the selective depth), and its reset at the start of a search.
i32 selectivedepth();
void clearselectivedepth();

// The nodes until the next poll: pollInterval, or fewer as the count nears
// the request's node limit, so that the search stops just past it.
i32 pollcountdown(const SearchControl* sc);

// Answers whether the value of the position for side lies above the odd
// test value gamma (result > gamma, a lower bound) or below it (result <
// gamma, an upper bound). inCheck is 2 when side is in check. The position,
// lists, map, key history and fifty-move clock are as on entry when it
// returns. After a stop request the result is 0 and meaningless.
i32 searchnode(SearchControl* sc, const HashKey* key, i32 depth, const Material* material,
               i32 gamma, i32 ply8, i32 inCheck, i32 side, const MoveList* moves, i32 lastIndex,
               Position* pos, PieceList* lists, SquareIndexMap* map);

}  // namespace talvik
