// What the search driver prints: the static list, the iteration lines, the
// value-range list with its refinement and principal variations, the
// pondering line, the X-/WinBoard thinking line and the end lines.
#pragma once

#include "position/position.h"
#include "search/driver.h"

namespace talvik {

// Before the book probe: the root moves in static order with their values.
void printstaticlist(const RootState* root);

// At the start of an iteration (console only).
void printiterationstart(i32 iterationDepth);

// After an iteration: the thinking line, the pondering line or the value-range
// list (refined, with principal variations, when showPv is set), then the
// end line, as the output mode has it; then the report call, if any.
void reportiteration(RootState* root);

// Narrows the range of root move m with up to 20 more tests at the current
// iteration depth, without a time limit, until it is one exact value (as
// the console list does for its first eight moves with pv on).
void refinerootmove(RootState* root, i32 m);

// The principal variation of root move m as coordinate words ("e2e4 e7e5
// g1f3"), the move itself first, into text (pvTextSize bytes).
void pvwords(RootState* root, i32 m, char* text);

// Appends the principal variation stored in the tables for side at key to
// text: "-e7e5 -g1f3 ." (each move text carries its fifth character), ending
// with "." at the first position without a usable entry.
void pvwalk(const HashKey* key, Position* pos, PieceList* lists, SquareIndexMap* map, i32 side,
            i32 ply8, i32 depthLeft, char* text);

}  // namespace talvik
