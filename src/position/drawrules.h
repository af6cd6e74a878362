// The rules of the half-move clock and of the draws that the game record and
// the search both apply: the fifty-move limit, too little material to mate,
// and the two repetition counts (the record's and the search's).
#pragma once

#include "position/position.h"

namespace talvik {

// A half-move clock above this is a draw by the fifty-move rule.
constexpr i32 fiftyMoveLimit = 99;

// The half-move clock after move: 0 after a capture or a pawn move, one more
// otherwise.
i32 clockaftermove(const Position* pos, i32 side, const Move* move, i32 clock);

// True when one side has a bare king and the other a bare king or a king
// with one minor piece (or with pawns worth as much, when they are at most
// one piece besides the king).
bool lacksmatingmaterial(const Material* material, const PieceList* lists);

// Repetitions as the game record counts them: the entries before
// history[current], with the same side to move and within the clock's reach
// (never before entry 0), equal to history[current]; counted up to 2.
i32 recordrepetitions(const HashKey* history, i32 current, i32 clock);

// Repetitions as the search counts them before it pushes key: the entries
// history[..count - 1] with the same side to move as key inside the
// fifty-move window, equal to key; counted up to 2.
i32 searchrepetitions(const HashKey* history, i32 count, i32 clock, const HashKey* key);

}  // namespace talvik
