// Every search of the program starts here: a request built from the
// settings and the game, the control record made ready, the driver called,
// and what it found handed back as one result.
#pragma once

#include "frontend/frontend.h"

namespace talvik {

// The output mode the settings select: UCI, X-/WinBoard or the console.
SearchOutput settingsoutput(const Settings& s);

// A request for the game's position as the settings have it: their depths,
// budget, book switch, principal-variation flag and ponder credit, the
// output mode of the current mode and the game's history; the first
// iteration one ply deep, and the given hard limit.
SearchRequest settingsrequest(const Settings& s, const Game& g, i32 hardLimit);

// What a search works on: a position, the side to move and its root moves
// (at least one).
struct SearchRoot {
  Position* position;
  i32 side;
  const MoveList* moves;
  i32 lastIndex;
};

// The game's position with its legal list.
SearchRoot gameroot(Game* g);

// Flushes standard output, starts the control's clock, clears its stop and
// lets mtdriver choose among the root moves by the request, which the
// control points to while the search runs (the poll routine may change it).
// With exactValue the choice's range is then narrowed to one exact value at
// the last finished depth, beyond the time limit.
SearchResult runsearch(SearchControl* control, SearchRequest* request, const SearchRoot& root,
                       bool exactValue = false);

}  // namespace talvik
