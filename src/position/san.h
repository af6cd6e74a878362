// Standard algebraic notation as other programs write it in game scores:
// Nf3, exd5, Rae1, O-O, e8=Q, with + after a check and # after a mate.
#pragma once

#include "position/position.h"

namespace talvik {

// Room for the longest text with its NUL ("Qh4xe1+" and "exd8=Q#" are
// seven characters).
constexpr i32 sanTextSize = 10;

// The text of legal move index of side (list and lastIndex as legalmoves
// built them for pos). With withCheck 0 the check and mate signs are left
// out (they need the replies generated).
void movesan(const Position* pos, i32 side, const MoveList* list, i32 lastIndex, i32 index,
             i32 withCheck, char* text);

}  // namespace talvik
