// The command loop: examine the position, decide whose turn it is, read and
// interpret a word or let the program move, record and play the move.
#pragma once

#include "frontend/frontend.h"

namespace talvik {

// Runs from a started game until loopAction is 3 or 4 and returns it, or
// returns 5 when uci was the first word (UCI mode takes over).
i32 commandloop();

// The opponent's move, accepted at the given index of the legal list:
// shown in the mode's form and handed to the Auto232 file.
void acceptopponentmove(i32 index);

// The program's move, chosen at the given index: shown in the mode's form
// and handed to the Auto232 file.
void announceprogrammove(i32 index);

}  // namespace talvik
