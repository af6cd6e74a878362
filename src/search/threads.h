// Helper threads: searches beside the main one, each on its own copy of the
// root and of every record one search changes, sharing only the
// transposition tables. The main thread alone reads input, keeps the
// clock, decides when to stop, reports and chooses the move; the helpers
// fill the tables for it.
#pragma once

#include "position/position.h"
#include "search/request.h"

namespace talvik {

// The most threads a search may run on, the main one included.
constexpr i32 maxSearchThreads = 64;

// Starts or ends helper threads so that a search runs on count threads
// (clamped to 1..maxSearchThreads), and returns that number. Only between
// searches.
i32 setsearchthreads(i32 count);
i32 searchthreads();

// Hands every helper a copy of the main search's root (its position, side,
// moves and game history) and a request of its own made from the main
// request, and lets it search until stophelpers.
void starthelpers(const SearchRequest& main, const Position* pos, i32 side, const MoveList* moves,
                  i32 lastIndex, const GameHistory* history);

// Asks every helper to stop and waits until all have: within a poll gap.
void stophelpers();

// A helper's search has finished an iteration at depth (eighths of a ply)
// with the root move of that index as its choice.
void publishiteration(i32 depth, i32 choice);

// The main search is on the iteration of this depth; and the depth a
// helper's next iteration searches after one of the given depth.
void publishmaindepth(i32 depth);
i32 helpernextdepth(i32 depth);

// Whether a helper has finished the last iteration of a search to a fixed
// depth: the main search then stops (checked at every poll).
bool helperreachedtarget();

// The deepest iteration a helper has finished beyond deeperThan, with its
// choice; false when there is none.
bool deepesthelperiteration(i32 deeperThan, i32* depth, i32* choice);

// The nodes the helpers have searched in the current or last search, as
// their last polls published them.
long long helpernodes();

}  // namespace talvik
